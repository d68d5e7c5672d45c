#include "font_object.h"

#include "datafile_writer.h"

std::vector<uint8_t> encodeFontObject(const MonoFont& font) {
    std::vector<uint8_t> out;
    putBe16(out, 0);  // the ranged font format of library version 3.9 and later
    putBe16(out, uint16_t(font.ranges.size()));
    for (size_t i = 0; i < font.ranges.size(); ++i) {
        out.push_back(1);  // 1-bit glyphs: drawn in whatever colour textout is given
        putBe32(out, font.ranges[i].first);
        putBe32(out, font.ranges[i].last);
        for (const MonoGlyph& g : font.glyphs[i]) {
            putBe16(out, uint16_t(g.width));
            putBe16(out, uint16_t(g.height));
            out.insert(out.end(), g.bits.begin(), g.bits.end());
        }
    }
    return out;
}
