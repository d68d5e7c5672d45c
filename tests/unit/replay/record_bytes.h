#pragma once
// Record files built byte by byte, apart from the encoder under test, and the records
// the tests share.

#include <cstdint>
#include <string>
#include <vector>

#include "replay/record.h"

// Appends the fields of a record file in the order the format gives them.
class RecordBytes {
public:
    RecordBytes& magic();
    RecordBytes& raw(std::vector<unsigned char> bytes);
    RecordBytes& fixed(std::uint64_t value, int bytes);
    RecordBytes& varint(std::uint64_t value);
    RecordBytes& text(const std::string& s);
    // Magic, version 1 and the header fields.
    RecordBytes& header(const std::string& version, std::uint64_t seed, const std::string& name,
                        std::int32_t score, int level, std::uint64_t inputCount);
    RecordBytes& press(std::uint64_t delta, int kind, int x, int y);
    // The bytes with the CRC-32 of all of them behind.
    std::vector<unsigned char> sealed() const;
    const std::vector<unsigned char>& bytes() const { return out; }

private:
    std::vector<unsigned char> out;
};

// A game of five levels as the playfield would see it: the clock's seconds over about
// 100 seconds a level, a few dozen presses, a pause.
Record typicalGame();
