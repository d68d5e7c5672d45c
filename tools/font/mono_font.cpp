#include "mono_font.h"

#include <algorithm>

namespace {
// Coverage from which a pixel is ink. FreeType's own 1-bit rasteriser thins the bold
// stems to one pixel at 15 px; half coverage of the hinted grey glyph keeps them bold.
constexpr unsigned char kInkCoverage = 128;

int rowBytes(int width) { return (width + 7) / 8; }

bool renderGlyph(FT_Face face, uint32_t code, int ascent, int height, MonoGlyph* out,
                 std::string* error) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) {
        *error = "the font has no glyph for U+" + std::to_string(code);
        return false;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0 ||
        face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        *error = "FreeType cannot render U+" + std::to_string(code);
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    const int advance = int(slot->advance.x >> 6);
    // A glyph that pokes out left of its pen position is shifted right instead of cut.
    const int shift = std::max(0, -slot->bitmap_left);
    const int left = slot->bitmap_left + shift;
    out->width = std::max(advance + shift, left + int(bm.width));
    out->height = height;
    out->bits.assign(size_t(rowBytes(out->width)) * height, 0);
    for (int row = 0; row < int(bm.rows); ++row) {
        const int y = ascent - slot->bitmap_top + row;
        if (y < 0 || y >= height) continue;
        const unsigned char* src = bm.buffer + row * bm.pitch;
        for (int col = 0; col < int(bm.width); ++col) {
            if (src[col] < kInkCoverage) continue;
            const int x = left + col;
            out->bits[size_t(y) * rowBytes(out->width) + x / 8] |= uint8_t(0x80 >> (x % 8));
        }
    }
    return true;
}
}  // namespace

bool renderMonoFont(FT_Face face, int pixelSize, const std::vector<CharRange>& ranges,
                    MonoFont* font, std::string* error) {
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
        *error = "FreeType cannot scale the font to " + std::to_string(pixelSize) + " px";
        return false;
    }
    // Hinted metrics are whole pixels already; ascender up, descender down.
    const int ascent = int(face->size->metrics.ascender >> 6);
    const int descent = int(-face->size->metrics.descender >> 6);
    font->height = ascent + descent;
    font->ranges = ranges;
    font->glyphs.clear();
    for (const CharRange& r : ranges) {
        std::vector<MonoGlyph> list(r.last - r.first + 1);
        for (uint32_t c = r.first; c <= r.last; ++c)
            if (!renderGlyph(face, c, ascent, font->height, &list[c - r.first], error))
                return false;
        font->glyphs.push_back(std::move(list));
    }
    return true;
}
