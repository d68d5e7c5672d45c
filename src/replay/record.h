#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "draw/layout.h"
#include "playfield/mouse.h"
#include "rules/gameinput.h"
#include "scores/scorefile.h"

// The record of one game: enough to play it again with the same play generator and
// to show whose game it was. Its inputs are the rules' log (gameinput.h): presses below
// kPressLimitXPx and kPressLimitYPx, level starts on pictures a level can use: 36 to 600
// by 36 to 400 (Game's limits).
struct Record {
    static constexpr int kMaxLevel = 65535;
    // What a name of the score table holds.
    static constexpr std::size_t kMaxNameBytes = ScoreFile::kNameBytes - 1;
    static constexpr std::size_t kMaxVersionBytes = 32;
    // Far beyond any game played by hand, and few enough that a record always fits in
    // recordformat::kMaxFileBytes.
    static constexpr std::size_t kMaxInputs = 80000;
    static constexpr int kPressLimitXPx = kScreenWidthPx + Mouse::kMaxPointerPx / 2;
    static constexpr int kPressLimitYPx = kScreenHeightPx + Mouse::kMaxPointerPx / 2;

    // The game's version that played it, printable ASCII, e.g. "1.0.0".
    std::string gameVersion;
    std::uint64_t seed = 0;
    // UTF-8 of printable characters, at most kMaxNameChars (of name entry) characters and
    // kMaxNameBytes bytes; may be empty.
    std::string name;
    std::int32_t score = 0;
    // The level the game ended in, from 1.
    int level = 1;
    // In the order taken; ticks never go down. Fields a kind does not use are not
    // written.
    std::vector<GameInput> inputs;

    bool operator==(const Record& o) const;
};

// Everything about the file format: magic number, version, limits.
namespace recordformat {
constexpr unsigned char kMagic[4] = {0x89, 'E', 'N', 'R'};
constexpr std::uint16_t kVersion = 1;
// A file larger than this is refused before it is read.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// CRC-32 (the one of zip and PNG) of size bytes.
std::uint32_t crc32(const unsigned char* bytes, std::size_t size);
}  // namespace recordformat

// Why the record breaks a rule of the fields above, in a few words; "" when it breaks
// none. The reader holds every record it returns to the same rules.
std::string recordFault(const Record& record);

// The file's bytes for record: magic, version, the header fields, the inputs (tick as
// a delta from the one before) and a CRC-32 of all of it. False, with the fault in
// why and bytes untouched, when recordFault finds one.
bool encodeRecord(const Record& record, std::vector<unsigned char>* bytes, std::string* why);

// Reads size untrusted bytes as a record. On any fault (cut short, wrong magic, unknown
// version, checksum, a field out of range, bytes left over) returns false with a short
// reason in why and record untouched. Allocates no more than the bytes can hold.
bool decodeRecord(const unsigned char* bytes, std::size_t size, Record* record, std::string* why);
