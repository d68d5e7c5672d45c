#pragma once

#include <cstdint>
#include <vector>

// One character as a 1-bit picture: rows of (width + 7) / 8 bytes, leftmost pixel in
// the top bit, the layout of the library's mono font glyphs.
struct MonoGlyph {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits;
};

// Characters first..last inclusive (Unicode code points).
struct CharRange {
    uint32_t first;
    uint32_t last;
};

// A mono font: every glyph is `height` pixels high with the baseline at the same row,
// since the library draws each glyph from its top edge.
struct MonoFont {
    int height = 0;
    std::vector<CharRange> ranges;
    std::vector<std::vector<MonoGlyph>> glyphs;  // one list per range
};

// The contents of a datafile FONT object holding the font.
std::vector<uint8_t> encodeFontObject(const MonoFont& font);
