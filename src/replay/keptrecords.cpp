#include "replay/keptrecords.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "replay/recordfile.h"

std::vector<std::string> recordFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st;
        if (!isRecordFileName(name)) continue;
        if (lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string keepRecord(const std::string& folder, const Record& record, std::string* why) {
    const std::string name = newRecordFileName(recordFilesIn(folder), record.name, record.score);
    if (name.empty()) {
        *why = "no free record name for this name and score";
        return "";
    }
    const std::string path = folder + "/" + name;
    return writeRecordFile(path, record, why) ? path : "";
}

namespace {
std::vector<std::string> pathsByRank(const std::string& folder, const RecordMatch& match) {
    std::vector<std::string> paths;
    for (const std::string& name : match.byRank)
        paths.push_back(name.empty() ? "" : folder + "/" + name);
    return paths;
}
}  // namespace

std::vector<std::string> recordsByRank(const std::string& folder,
                                       const std::vector<TableEntry>& ranks) {
    return pathsByRank(folder, matchRecords(ranks, recordFilesIn(folder)));
}

std::vector<std::string> tidyRecords(const std::string& folder,
                                     const std::vector<TableEntry>& ranks) {
    const RecordMatch match = matchRecords(ranks, recordFilesIn(folder));
    for (const std::string& name : match.unclaimed) unlink((folder + "/" + name).c_str());
    return pathsByRank(folder, match);
}
