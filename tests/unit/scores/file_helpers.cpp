/*
 * Builds the expected bytes of a score table, compares tables and files, and sets up child
 * processes for the tests that kill or restrict a writer. A table is a row of 260-byte records put
 * together here by hand, so that the code under test does not supply its own expected result.
 * Children are collected by waitChild, whose raw wait status the callers take apart.
 */
#include "file_helpers.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "scores/score.h"

namespace fs = std::filesystem;

void PrintTo(const Entry& e, std::ostream* os) { *os << '"' << e.name << "\" " << e.score; }

std::string firstDifference(const std::string& got, const std::string& want) {
    const size_t common = std::min(got.size(), want.size());
    for (size_t i = 0; i < common; ++i) {
        if (got[i] == want[i]) continue;
        std::ostringstream out;
        // Byte 780 is shown as record 3, offset 0. The cast to unsigned char makes a byte 0xFF
        // read 255 instead of a negative number.
        out << "byte " << i << " (record " << i / 260 << ", offset " << i % 260 << "): got "
            << int(static_cast<unsigned char>(got[i])) << ", want "
            << int(static_cast<unsigned char>(want[i]));
        return out.str();
    }
    if (got.size() == want.size()) return "";
    return "got " + std::to_string(got.size()) + " bytes, want " + std::to_string(want.size());
}

std::string recordBytes(const std::string& nameField, std::int32_t score) {
    std::string r = nameField.substr(0, 256);
    r.resize(256, '\0');
    // Shifting an unsigned value gives the same four bytes on any machine: 405000 (0x62E08)
    // becomes 08 2E 06 00 and -1 becomes four times FF.
    const auto bits = static_cast<std::uint32_t>(score);
    for (int i = 0; i < 4; ++i) r.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return r;
}

std::string tableBytes(const std::vector<Entry>& ascending) {
    std::string bytes;
    for (const Entry& e : ascending) bytes += recordBytes(e.name, e.score);
    return bytes;
}

std::vector<Entry> defaultEntries() {
    std::vector<Entry> entries;
    // Scores run 0, 5000, 20000 up to 405000, already lowest first.
    for (int i = 0; i < 10; ++i) entries.push_back({"Yo mama", i * i * 5000});
    return entries;
}

std::vector<Entry> bestFirst(std::vector<Entry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
    return entries;
}

std::vector<Entry> lowestFirst(std::vector<Entry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.score < b.score; });
    return entries;
}

std::vector<Entry> ranksOf(const Highscore& table) {
    std::vector<Entry> ranks;
    for (int r = 0; r < table.maxScores(); ++r)
        ranks.push_back({table.getName(r), table.getScore(r)});
    return ranks;
}

bool present(const std::string& path) {
    std::error_code ignored;
    // The link itself is looked at, not its target. An error other than absence also counts as
    // present.
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

std::vector<std::string> listFolder(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int waitChild(pid_t pid) {
    int status = -1;
    // A signal can interrupt the wait, which then has to start again or the child would stay
    // uncollected.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

void redirectStderr(const std::string& errPath) {
    const int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) dup2(fd, STDERR_FILENO);
}

bool dropPrivileges() {
    if (geteuid() != 0) return true;
    const gid_t nobody = 65534;
    // Groups and gid go first, since after setuid the process no longer has the right to change
    // them.
    return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
}
