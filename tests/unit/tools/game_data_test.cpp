// The generated game data: what the game loads from pics/ and mice/ must be there,
// load with the library's own loaders and be the same bytes each time it is made.
#include "draw/font.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const fs::path kRoot = GAME_DATA_ROOT;

std::string lowerExtension(const fs::path& p) {
    std::string ext = p.extension().string();
    // Taking the character as unsigned char matters: std::tolower is undefined for negative
    // values, which a plain char gives for bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// A font holds its characters in separate ranges with gaps between them, so each range is asked in
// turn; both ends are inclusive.
bool fontHasChar(FONT* f, int c) {
    for (int r = 0; r < get_font_ranges(f); ++r)
        if (c >= get_font_range_begin(f, r) && c <= get_font_range_end(f, r)) return true;
    return false;
}
}  // namespace

TEST(GameData, FontDatafileHoldsTheGameFontAtObject22) {
    DATAFILE* data = load_datafile((kRoot / "pics/fonts.dat").c_str());
    ASSERT_NE(data, nullptr);
    // The array carries no length; an entry of type DAT_END closes it.
    int count = 0;
    while (data[count].type != DAT_END) ++count;
    // Object 22 counts from zero, so at least 23 objects must be there.
    EXPECT_GE(count, 23);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(data[i].type, DAT_FONT) << "object " << i;
        // The library answers a missing property with an empty string, not null, so this catches
        // objects without a name.
        EXPECT_STRNE(get_datafile_property(&data[i], DAT_ID('N', 'A', 'M', 'E')), "") << "object " << i;
    }
    // As the game loads it: object 22 alone.
    const FontFile game((kRoot / "pics/fonts.dat").string());
    FONT* f = game.font();
    ASSERT_NE(f, nullptr);
    EXPECT_GE(text_height(f), 14);
    EXPECT_LE(text_height(f), 20);
    // Mono glyphs take the colour textout is given; colour ones would ignore it.
    EXPECT_TRUE(is_mono_font(f));
    // Printable ASCII here and 0xA0 to 0xFF below; the control codes between, 0x7F to 0x9F, are
    // not asked for. A glyph must also have width, or text would run together.
    for (int c = ' '; c <= '~'; ++c) {
        EXPECT_TRUE(fontHasChar(f, c)) << "char " << c;
        const char text[2] = {char(c), 0};
        EXPECT_GT(text_length(f, text), 0) << "char " << c;
    }
    for (int c = 0xA0; c <= 0xFF; ++c) EXPECT_TRUE(fontHasChar(f, c)) << "char " << c;
    unload_datafile(data);
}

TEST(GameData, FontDrawsInTheColourItIsGiven) {
    const FontFile game((kRoot / "pics/fonts.dat").string());
    FONT* f = game.font();
    ASSERT_NE(f, nullptr);
    BITMAP* bmp = create_bitmap(200, 40);
    const int blue = makecol(16, 16, 64), yellow = makecol(255, 255, 0);
    clear_to_color(bmp, blue);
    // Background -1 leaves the pixels around the letters alone, so the blue seen below is what
    // clear_to_color put there.
    textout_ex(bmp, f, "Lives: 3", 0, 0, yellow, -1);
    std::set<int> colours;
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x) colours.insert(getpixel(bmp, x, y));
    // Exactly two colours: a third would mean blended edges or a glyph with colours of its own,
    // and yellow missing would mean nothing was drawn.
    EXPECT_EQ(colours, (std::set<int>{blue, yellow}));
    destroy_bitmap(bmp);
}

TEST(GameData, PointersAreCentredArrowsOnTheMaskColour) {
    struct Case {
        const char* file;
        bool tall;  // the arrow's extent is greater up and down than across
    };
    for (const Case& c : {Case{"mice/vert.bmp", true}, Case{"mice/hori.bmp", false}}) {
        SCOPED_TRACE(c.file);
        BITMAP* bmp = load_bitmap((kRoot / c.file).c_str(), nullptr);
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(bmp->w % 2, 0);
        EXPECT_EQ(bmp->h % 2, 0);
        // The mask colour depends on the bitmap's colour depth, so it is asked of the loaded
        // picture and not written as a constant.
        const int mask = bitmap_mask_color(bmp);
        // The box around the arrow starts inside out, so the first unmasked pixel sets all four
        // sides.
        int masked = 0, x1 = bmp->w, y1 = bmp->h, x2 = -1, y2 = -1;
        for (int y = 0; y < bmp->h; ++y)
            for (int x = 0; x < bmp->w; ++x) {
                if (getpixel(bmp, x, y) == mask) {
                    ++masked;
                    continue;
                }
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
        // Some pixels must be see-through and some not; this also ensures the box below was really
        // set.
        EXPECT_GT(masked, 0);
        EXPECT_LT(masked, bmp->w * bmp->h);
        // Both differences leave out the same 1, so they compare like width and height; a square
        // arrow would count as not tall.
        EXPECT_EQ(c.tall, y2 - y1 > x2 - x1);
        // A click lands in the picture's middle, which must be on the arrow.
        EXPECT_NE(getpixel(bmp, bmp->w / 2, bmp->h / 2), mask);
        destroy_bitmap(bmp);
    }
}

TEST(GameData, PicturesCoverEveryTypeAndSomeNeedShrinking) {
    const std::set<std::string> choosable = {".png", ".tga", ".bmp", ".pcx", ".lbm"};
    std::map<std::string, int> perType;
    int pictures = 0, large = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(kRoot / "pics")) {
        const std::string ext = lowerExtension(e.path());
        // A .jpg is loaded and counted by type too, but does not count among the choosable
        // pictures; other files, such as fonts.dat, are passed over.
        if (!choosable.count(ext) && ext != ".jpg") continue;
        SCOPED_TRACE(e.path().string());
        BITMAP* bmp = load_bitmap(e.path().c_str(), nullptr);
        ASSERT_NE(bmp, nullptr);
        ++perType[ext];
        if (choosable.count(ext)) {
            ++pictures;
            // One side over the limit is enough: 500 by 401 counts as large, 600 by 400 does not.
            if (bmp->w > 600 || bmp->h > 400) ++large;
        }
        destroy_bitmap(bmp);
    }
    EXPECT_GE(pictures, 8);
    EXPECT_GE(large, 2);
    // Indexing the map gives 0 for a type never seen, so a missing type fails here by name. No
    // .lbm file is demanded.
    for (const char* ext : {".png", ".tga", ".bmp", ".pcx", ".jpg"}) EXPECT_GE(perType[ext], 1) << ext;
}

// The tools are not built with the sanitizers, so running them again there would
// only cost time.
#ifndef __SANITIZE_ADDRESS__
namespace {
// A file that cannot be opened reads as empty, so a missing counterpart shows up as a difference
// in the comparison.
std::vector<char> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(GameData, ToolsMakeTheSameBytesAgain) {
    char pattern[] = "/tmp/enclose_data_XXXXXX";
    // mkdtemp replaces the X's in pattern itself, so the array must be writable and dir may be
    // built from it only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    // Each path is put in single quotes for the shell, so spaces in a build folder do not split
    // it.
    const std::string q = "'";
    const std::string commands[] = {
        q + MAKE_FONT_TOOL + "' '" + GAME_FONT_TTF + "' '" + (dir / "fonts.dat").string() + q,
        q + MAKE_POINTERS_TOOL + "' '" + dir.string() + q,
        q + MAKE_PICTURES_TOOL + "' '" + dir.string() + q,
    };
    for (const std::string& command : commands) ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int compared = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        const fs::path name = e.path().filename();
        // All three tools write into one folder here while the game keeps two, so a name not found
        // under pics/ is looked for under mice/.
        const fs::path made = fs::exists(kRoot / "pics" / name) ? kRoot / "pics" / name : kRoot / "mice" / name;
        // Compared inside EXPECT_TRUE, so that a mismatch prints the file name and not every byte.
        EXPECT_TRUE(readBytes(e.path()) == readBytes(made)) << name;
        ++compared;
    }
    // The loop passes over an empty folder without a complaint; this makes sure the tools really
    // wrote their files.
    EXPECT_GE(compared, 13);
    fs::remove_all(dir);
}
#endif
