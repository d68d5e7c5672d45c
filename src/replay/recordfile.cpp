/*
 * Carries records between memory and disk: reading loads a file within the format's size limit and
 * decodes it, writing encodes the record and stores the bytes whole.
 */
#include "replay/recordfile.h"

#include <vector>

#include "files/plainfile.h"
#include "files/wholefile.h"
#include "report/report.h"

namespace {
constexpr unsigned kFileMode = 0600;
}  // namespace

bool readRecordFile(const std::string& path, Record* record, std::string* why) {
    std::vector<unsigned char> bytes;
    if (!readPlainFile(path.c_str(), recordformat::kMaxFileBytes, &bytes, why)) return false;
    return decodeRecord(bytes.data(), bytes.size(), record, why);
}

bool writeRecordFile(const std::string& path, const Record& record, std::string* why) {
    std::vector<unsigned char> bytes;
    // Encoded first, so a record that breaks a rule leaves neither folder nor file behind.
    if (!encodeRecord(record, &bytes, why)) return false;
    const std::size_t slash = path.rfind('/');
    // Without a slash the file goes to the current folder, and with the only slash in front to the
    // root; neither has to be made.
    if (slash != std::string::npos && slash > 0 && !makePrivateFolders(path.substr(0, slash))) {
        *why = "cannot make the folder " + shortPath(path.substr(0, slash));
        return false;
    }
    return writeFileWhole(path, bytes.data(), bytes.size(), kFileMode, why);
}
