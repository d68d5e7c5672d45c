#pragma once

// The score file as the tests prepare and read it: 10 records of a 256-byte name
// and a little-endian 32-bit score, lowest score first.
#include <cstdint>
#include <string>
#include <vector>

struct ScoreEntry {
    std::string name;
    std::int32_t score;
};

constexpr std::size_t kScoreFileBytes = 2600;

// entries in file order (ascending scores); exactly 10.
std::string scoreFileBytes(const std::vector<ScoreEntry>& entries);
// The records of a whole file; empty when the file is not 2600 bytes long.
std::vector<ScoreEntry> readScoreFile(const std::string& bytes);
