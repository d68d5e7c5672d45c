// make_font <font.ttf> <fonts.dat>: renders the game's font datafile. Object 22 is
// the font the game draws all text with; objects 0 to 21 hold the same typeface at
// other sizes.
#include "datafile_writer.h"
#include "mono_font.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr int kGameFontPx = 15;
// Object 22 is the game's; the 22 objects before it are the other sizes, smallest first.
// Below 10 px half-coverage ink loses the dots of colons.
constexpr int kOtherSizesPx[] = {10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21,
                                 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
// Printable ASCII and the printable half of Latin-1, which name entry may store.
const std::vector<CharRange> kRanges = {{0x20, 0x7E}, {0xA0, 0xFF}};

bool addFont(FT_Face face, int px, DatafileWriter* dat) {
    MonoFont font;
    std::string error;
    if (!renderMonoFont(face, px, kRanges, &font, &error)) {
        std::fprintf(stderr, "make_font: %s\n", error.c_str());
        return false;
    }
    char name[32];
    std::snprintf(name, sizeof name, "DEJAVU_SANS_BOLD_%02d", px);
    dat->addObject(DatafileWriter::kFontType, name, encodeFontObject(font));
    return true;
}

bool writeFile(const char* path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_font <font.ttf> <fonts.dat>\n");
        return 2;
    }
    FT_Library ft;
    if (FT_Init_FreeType(&ft) != 0) {
        std::fprintf(stderr, "make_font: FreeType does not start\n");
        return 1;
    }
    FT_Face face;
    if (FT_New_Face(ft, argv[1], 0, &face) != 0) {
        std::fprintf(stderr, "make_font: cannot read font %s\n", argv[1]);
        FT_Done_FreeType(ft);
        return 1;
    }
    DatafileWriter dat;
    bool ok = true;
    for (int px : kOtherSizesPx) ok = ok && addFont(face, px, &dat);
    ok = ok && addFont(face, kGameFontPx, &dat);
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
    if (!ok) return 1;
    if (!writeFile(argv[2], dat.bytes())) {
        std::fprintf(stderr, "make_font: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
