#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest font datafile the game takes.
constexpr std::size_t kMaxDatafileBytes = 32u << 20;

// Checks a whole datafile of the unpacked kind the game's font tool writes before the
// library's loader may see it: magic numbers, a believable object count, every
// property and object inside the file, only font and raw data objects, and every font
// object's ranges and glyphs within bounds and exactly filling the object. Returns ""
// when the library can load it safely, else the first fault in a few words. The
// objects' types (their four letters, as the library's DAT_ID makes them) go to
// types, when given, in order. Touches nothing but the bytes.
std::string datafileFault(const unsigned char* bytes, std::size_t size,
                          std::vector<std::uint32_t>* types = nullptr);
