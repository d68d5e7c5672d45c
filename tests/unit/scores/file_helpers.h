#pragma once

// Helpers for tests of the score file: the file's bytes built independently of the code
// under test, and the scratch folder of every file test.

#include <unistd.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "harness/files.h"

class Highscore;

struct Entry {
    std::string name;
    std::int32_t score;
    bool operator==(const Entry& o) const { return name == o.name && score == o.score; }
};

void PrintTo(const Entry& e, std::ostream* os);

// One 260-byte record: nameField (cut or padded with zeros to 256 bytes) and the
// score in little-endian order.
std::string recordBytes(const std::string& nameField, std::int32_t score);
// The records in the given order.
std::string tableBytes(const std::vector<Entry>& ascending);
// The default table, lowest first.
std::vector<Entry> defaultEntries();
// Entries sorted best first, as ranks 0 to 9 show them.
std::vector<Entry> bestFirst(std::vector<Entry> entries);
// Entries sorted lowest first, as the file holds them.
std::vector<Entry> lowestFirst(std::vector<Entry> entries);
std::vector<Entry> ranksOf(const Highscore& table);

// "" when the two files' bytes are equal; otherwise where and how they first differ.
std::string firstDifference(const std::string& got, const std::string& want);

// Whether anything, even a dangling link, lies at path.
bool present(const std::string& path);
// Names in a folder, sorted.
std::vector<std::string> listFolder(const std::string& path);

int waitChild(pid_t pid);
void redirectStderr(const std::string& errPath);
// Lets the calling process run as an ordinary user (nobody when started as root).
bool dropPrivileges();

// Forks; the child sends its stderr to errPath, runs body and leaves with its result
// as exit status, skipping every exit handler of the test process. Returns the wait
// status.
template <typename Body>
int runChild(const std::string& errPath, Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        redirectStderr(errPath);
        _exit(body());
    }
    return waitChild(pid);
}
