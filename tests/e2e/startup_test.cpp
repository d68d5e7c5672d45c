// What a player sees of start-up and shutdown: the game opens its window, loads
// its font, shows the menu and, on "Quit", shuts down with its two lines.
#include "harness/datafile_writer.h"
#include "harness/game_test.h"
#include "screens.h"
#include "draw/font.h"

#include <allegro.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string datafileOf(int count) {
    return datafileBytes(std::vector<DatafileObject>(count, dataObject("not a font")));
}

// 22 data objects and the font, cut in the middle of the font's glyphs.
std::string cutFontDatafile() {
    std::vector<DatafileObject> objects(kFontObject, dataObject("not a font"));
    objects.push_back(frameFontObject(32, 126, 9, 15));
    const std::string whole = datafileBytes(objects);
    return whole.substr(0, whole.size() - 500);
}

std::string typeName(int type) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) name += static_cast<char>((type >> shift) & 0xFF);
    return name;
}

// What the library makes of the font datafile, read here the way the game reads it.
std::string describeFontFile(const std::string& path) {
    if (!std::ifstream(path)) return "missing";
    DATAFILE* data = load_datafile(path.c_str());
    if (!data) return "unreadable";
    int count = 0;
    while (data[count].type != DAT_END) ++count;
    const std::string description =
        count > kFontObject ? "object 22 is " + typeName(data[kFontObject].type) : "no object 22";
    unload_datafile(data);
    return description;
}

}  // namespace

struct FontFileCase {
    const char* name;
    GameOptions::FontFile fontFile;
    std::string bytes;
    const char* fileIs;  // "damaged": the library's loader must not see it, here either
    const char* refusal;  // the game's line about the file, or ""
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const FontFileCase& c, std::ostream* out) { *out << c.name; }

class StartupTest : public GameTest, public ::testing::WithParamInterface<FontFileCase> {};

TEST_P(StartupTest, OpensTheWindowAndExitsWithItsTwoLines) {
    GameOptions options;
    options.fontFile = GetParam().fontFile;
    options.customFontBytes = GetParam().bytes;
    ASSERT_TRUE(launch(options));
    const bool damaged = std::string(GetParam().fileIs) == "damaged";
    if (!damaged) {
        EXPECT_EQ(describeFontFile(game().workDir() + "/pics/fonts.dat"), GetParam().fileIs);
    }
    ASSERT_TRUE(game().waitForWindow());
    // A path with nothing there gives the library's font, which the game falls back to.
    const GameFont font(damaged ? game().workDir() + "/no such font"
                                : game().workDir() + "/pics/fonts.dat");
    ASSERT_TRUE(clickMenuButton(game(), font, MenuButton::Quit)) << "no menu to quit from";

    EXPECT_EQ(game().waitForExit().describe(), "exit code 0");
    EXPECT_EQ(game().stdoutText(), "Loading data\nExiting normally\n");
    const std::string refusal = GetParam().refusal;
    EXPECT_EQ(game().stderrText(),
              refusal.empty() ? ""
                              : "enclose: ./pics/fonts.dat: " + refusal + "; using the built-in font\n");
    EXPECT_TRUE(game().sawWindowMapped(GameHarness::kWindowWidthPx, GameHarness::kWindowHeightPx))
        << "the 640 by 480 window never showed";
}

INSTANTIATE_TEST_SUITE_P(
    FontFiles, StartupTest,
    ::testing::Values(
        FontFileCase{"GeneratedFont", GameOptions::FontFile::Generated, "", "object 22 is FONT",
                     ""},
        FontFileCase{"NoFontFile", GameOptions::FontFile::Missing, "", "missing", ""},
        FontFileCase{"Object22IsData", GameOptions::FontFile::Custom, datafileOf(23),
                     "object 22 is DATA", ""},
        FontFileCase{"TooFewObjects", GameOptions::FontFile::Custom, datafileOf(5),
                     "no object 22", ""},
        FontFileCase{"NotADatafile", GameOptions::FontFile::Custom, "this is no datafile",
                     "unreadable", "not a datafile"},
        FontFileCase{"CutFontObject", GameOptions::FontFile::Custom, cutFontDatafile(), "damaged",
                     "cut short"}),
    [](const ::testing::TestParamInfo<FontFileCase>& info) { return info.param.name; });

struct NoDisplayCase {
    const char* name;
    std::string display;  // "" for none
    const char* why;      // after "enclose: cannot open the 640x480 16-bit window: "
};
void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

class NoDisplayTest : public GameTest, public ::testing::WithParamInterface<NoDisplayCase> {};

// Without a display the game says which one it tried, in its one line.
TEST_P(NoDisplayTest, FailsWithOneClearLine) {
    GameOptions options;
    options.display = false;
    options.displayWithoutServer = GetParam().display;
    ASSERT_TRUE(launch(options));
    const ExitStatus status = game().waitForExit();
    ASSERT_EQ(status.kind, ExitStatus::Kind::Exited) << status.describe();
    EXPECT_NE(status.code, 0);
    EXPECT_EQ(game().stdoutText(), "");
    const std::string message = game().stderrText();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find("window"), std::string::npos) << message;
    EXPECT_EQ(message, std::string("enclose: cannot open the 640x480 16-bit window: ") +
                           GetParam().why + "\n");
}

// A display number far above any server the tests start, and a name that is no display.
INSTANTIATE_TEST_SUITE_P(
    Displays, NoDisplayTest,
    ::testing::Values(
        NoDisplayCase{"Unset", "", "DISPLAY is not set, so there is no X display to open it on"},
        NoDisplayCase{"Unreachable", ":59999", "no X display answers at DISPLAY=\":59999\""},
        NoDisplayCase{"Wrong", "no display here", "no X display answers at DISPLAY=\"no display here\""}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return info.param.name; });
