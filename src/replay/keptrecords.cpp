#include "replay/keptrecords.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "files/wholefile.h"
#include "replay/recordfile.h"

namespace {
// The folder, opened for removing files in it: -1 when it is a link (a folder linked in
// from elsewhere may hold another table's records, or a stranger's files) or cannot be
// opened.
int openOwnFolder(const std::string& folder) {
    return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool isLink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Whether the file name in the folder open at dir is one the game made: a plain file
// of one link (another name of it may be someone's) that starts as a record does.
bool madeByTheGame(int dir, const std::string& name) {
    const int fd = openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    unsigned char head[sizeof recordformat::kMagic];
    const bool made = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                      read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head) &&
                      std::equal(head, head + sizeof head, recordformat::kMagic);
    close(fd);
    return made;
}

// The path of each rank's record, "" where there is none or where the record's own
// name and score are not the rank's: a record copied over another's file is still
// the game of its own entry.
std::vector<std::string> pathsByRank(const std::string& folder,
                                     const std::vector<TableEntry>& ranks,
                                     const RecordMatch& match) {
    std::vector<std::string> paths;
    for (std::size_t rank = 0; rank < match.byRank.size(); ++rank) {
        std::string path = match.byRank[rank].empty() ? "" : folder + "/" + match.byRank[rank];
        Record record;
        std::string why;
        if (!path.empty() && (!readRecordFile(path, &record, &why) ||
                              record.name != ranks[rank].name || record.score != ranks[rank].score))
            path.clear();
        paths.push_back(path);
    }
    return paths;
}
}  // namespace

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

std::vector<std::string> recordsByRank(const std::string& folder,
                                       const std::vector<TableEntry>& ranks) {
    return pathsByRank(folder, ranks, matchRecords(ranks, recordFilesIn(folder)));
}

std::vector<std::string> tidyRecords(const std::string& folder,
                                     const std::vector<TableEntry>& ranks) {
    const RecordMatch match = matchRecords(ranks, recordFilesIn(folder));
    const int dir = openOwnFolder(folder);
    if (dir >= 0) {
        for (const std::string& name : match.unclaimed)
            if (madeByTheGame(dir, name)) unlinkat(dir, name.c_str(), 0);
        close(dir);
    }
    return pathsByRank(folder, ranks, match);
}

void removeLeftoverRecordTemps(const std::string& folder) {
    if (!isLink(folder)) removeLeftoverTemps(folder, isRecordFileName);
}
