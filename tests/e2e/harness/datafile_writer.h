#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One object of an Allegro datafile: its four-letter type, its name and its contents.
struct DatafileObject {
    std::uint32_t type = 0;
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// A block of raw bytes (type "DATA").
DatafileObject dataObject(const std::string& bytes);
// A one-bit font (type "FONT") covering characters first..last, each glyph a
// width by height frame, so that text in it is plainly visible.
DatafileObject frameFontObject(int first, int last, int width, int height);

// The objects as a whole unpacked datafile, written by the font tool's own writer,
// ready for load_datafile.
std::string datafileBytes(const std::vector<DatafileObject>& objects);
