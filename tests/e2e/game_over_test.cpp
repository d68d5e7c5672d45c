// The end of a game: Escape leaves the level for the high-score check, name entry
// takes a name into the table, and with no pictures a game ends before it starts.
#include "harness/files.h"
#include "harness/game_test.h"
#include "score_file.h"
#include "screens.h"

#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

class GameOverTest : public GameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(launch());
        ASSERT_TRUE(game().waitForWindow());
        font_ = std::make_unique<GameFont>(game().workDir() + "/pics/fonts.dat");
        ASSERT_TRUE(waitForMenu(game(), font()));
    }
    const GameFont& font() { return *font_; }
    bool nameEntryShows(const std::string& name) {
        return waitForScreen(game(),
                             [&](const Image& image) { return showsNameEntry(image, font(), 0, name); });
    }
    // Leaves only the JPEG pictures, which the game never chooses.
    void removePictures() {
        for (const auto& entry : fs::directory_iterator(game().workDir() + "/pics")) {
            const std::string type = entry.path().extension().string();
            if (type == ".png" || type == ".tga" || type == ".bmp" || type == ".pcx" ||
                type == ".lbm")
                fs::remove(entry.path());
        }
    }

    std::unique_ptr<GameFont> font_;
};

TEST_F(GameOverTest, EscapeThenTheNameGoesIntoTheTable) {
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return showsStatus(image, font(), {3, 0, 0, 1, -1});
    }));
    ASSERT_TRUE(game().pressKey(XK_Escape));
    // The default table holds a 0, so a score of 0 makes it.
    ASSERT_TRUE(nameEntryShows("")) << "no name entry after Escape";
    // Moved away, the pointer leaves no piece of the level on the cleared screen:
    // outside the two lines of text nothing but the pointer itself is drawn, at rest.
    EXPECT_TRUE(pointUntil(game(), kPointerRestX, kPointerRestY, [&](const Image& image) {
        const int h = font().height();
        auto inText = [&](int x, int y, int lineY, const char* text) {
            return y >= lineY && y < lineY + h && x >= 50 && x < 50 + font().length(text);
        };
        int left = image.width, top = image.height, right = -1, bottom = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                if (inText(x, y, 100, "Score: 0") || inText(x, y, 200, "Enter your name: ") ||
                    nearColor(image.at(x, y), kBackground))
                    continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        return right >= 0 && left >= kPointerRestX - 2 && top >= kPointerRestY - 2 &&
               right - left < 24 && bottom - top < 32;
    })) << "the pointer left a piece of the level on the name entry screen";
    for (unsigned long key : {XK_A, XK_n, XK_n}) ASSERT_TRUE(game().pressKey(key));
    EXPECT_TRUE(nameEntryShows("Ann")) << "the typed name does not show";
    ASSERT_TRUE(game().pressKey(XK_Return));

    ASSERT_TRUE(waitForMenu(game(), font()));
    EXPECT_TRUE(pointUntil(game(), kPointerRestX, kPointerRestY, [&](const Image& image) {
        return showsText(image, font(), MenuLayout::kTableX, 100 + 9 * font().height(), "Ann: 0",
                         kWhite, kBackground);
    })) << "the table does not show the new name";
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::Quit));
    EXPECT_EQ(game().waitForExit().describe(), "exit code 0");

    const auto entries = readScoreFile(fileText(game().workDir() + "/score.kvd"));
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries[0].name, "Ann");
    EXPECT_EQ(entries[0].score, 0);
    EXPECT_EQ(entries[1].name, "Yo mama");
}

// A character above U+FFFF, which the game's font has no glyph for, is not typed: the
// name keeps what was typed around it, with no "^" in its place. A real "^" still is.
TEST_F(GameOverTest, ACharacterAboveU0xFFFFIsNotTyped) {
    constexpr unsigned long kUnicodeKeysym = 0x1000000;
    ASSERT_TRUE(reachNameEntryTypingB(game(), font()));
    ASSERT_TRUE(game().pressSpareKey(kUnicodeKeysym + 0x1F600));
    ASSERT_TRUE(game().pressKey(XK_C));
    EXPECT_TRUE(nameEntryShows("BC")) << "the character above U+FFFF left a trace";
    ASSERT_TRUE(game().pressKey(XK_asciicircum));
    EXPECT_TRUE(nameEntryShows("BC^")) << "a real ^ is not typed";
    ASSERT_TRUE(game().pressKey(XK_Return));
    ASSERT_TRUE(waitForMenu(game(), font()));
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::Quit));
    EXPECT_EQ(game().waitForExit().describe(), "exit code 0");
    const auto entries = readScoreFile(fileText(game().workDir() + "/score.kvd"));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].name, "BC^");
}

TEST_F(GameOverTest, WithoutPicturesNewGameGoesStraightToTheHighScores) {
    removePictures();
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    ASSERT_TRUE(nameEntryShows("")) << "no name entry after a game without pictures";
    ASSERT_TRUE(game().pressKey(XK_Return));
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::Quit));
    EXPECT_EQ(game().waitForExit().describe(), "exit code 0");
}

// The score and its game cannot be saved (a folder that became read-only): the player
// hears it once, with the cause, not once per file.
TEST(UnwritableSaveTest, OneLineForTheScoreAndItsGame) {
    GameOptions options;
    // Root writes anyway: the game runs as nobody.
    if (geteuid() == 0) options.runAs = {{65534, 65534}};
    GameHarness game(options);
    std::string error;
    ASSERT_TRUE(game.start(&error)) << error;
    ASSERT_TRUE(game.waitForWindow());
    const GameFont font(game.workDir() + "/pics/fonts.dat");
    ASSERT_TRUE(waitForMenu(game, font));
    ASSERT_TRUE(fs::exists(game.workDir() + "/score.kvd"));
    for (const std::string& folder : {game.workDir(), game.workDir() + "/replays"}) {
        if (fs::exists(folder)) {
            ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
        }
    }
    ASSERT_EQ(chmod((game.workDir() + "/score.kvd").c_str(), 0444), 0);

    ASSERT_TRUE(clickMenuButton(game, font, MenuButton::NewGame));
    ASSERT_TRUE(waitForScreen(game, [&](const Image& image) {
        return showsStatus(image, font, {3, 0, 0, 1, -1});
    }));
    ASSERT_TRUE(game.pressKey(XK_Escape));
    ASSERT_TRUE(waitForScreen(game, [&](const Image& image) { return showsNameEntry(image, font, 0, ""); }));
    ASSERT_TRUE(game.pressKey(XK_Return));
    ASSERT_TRUE(waitForMenu(game, font));
    ASSERT_TRUE(clickMenuButton(game, font, MenuButton::Quit));
    EXPECT_EQ(game.waitForExit().describe(), "exit code 0");
    chmod(game.workDir().c_str(), 0755);
    const std::string err = game.stderrText();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("enclose: Could not save the high scores to ", 0), 0u) << err;
}

// Another copy of the game holds the score folder's lock and does not let go (stalled on
// a slow disk, stopped): Enter at name entry waits for it once, not once per file it
// saves and again for the menu's table, and the score is kept all the same.
TEST_F(GameOverTest, ALockHeldElsewhereCostsOneBoundedWaitInAll) {
    removePictures();
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    ASSERT_TRUE(nameEntryShows(""));
    ASSERT_TRUE(game().pressKey(XK_A));
    ASSERT_TRUE(nameEntryShows("A"));
    const int folder = open(game().workDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(flock(folder, LOCK_EX | LOCK_NB), 0);
    const auto pressed = std::chrono::steady_clock::now();
    ASSERT_TRUE(game().pressKey(XK_Return));
    const bool menu = waitForMenu(game(), font());
    const auto waited = std::chrono::steady_clock::now() - pressed;
    close(folder);
    ASSERT_TRUE(menu);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 2500);
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::Quit));
    EXPECT_EQ(game().waitForExit().describe(), "exit code 0");
    const auto entries = readScoreFile(fileText(game().workDir() + "/score.kvd"));
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries[0].name, "A");
}

}  // namespace
