// The main menu: its table, its buttons, and "Quit".
#include "harness/files.h"
#include "harness/game_test.h"
#include "score_file.h"
#include "screens.h"

#include <string>
#include <vector>

namespace {

// Drives the main menu through a running game and judges it by screen captures, its output and the
// score file it leaves. Each test first calls openMenu(), which starts the game and loads the font
// that the later screen checks compare against, and ends with quit(), which clicks Quit and
// expects a zero exit code. The score file is read from the game's work folder, so a test can
// prepare it before the start and read it again after the exit.
class MenuTest : public GameTest {
protected:
    // Starts the game and waits for its menu.
    bool openMenu(GameOptions options = {}) {
        if (!launch(std::move(options)) || !game().waitForWindow()) return false;
        // The font comes from the game's own work folder, so it is loaded only after the launch.
        // Until then font_ is null and font() must not be called.
        font_ = std::make_unique<GameFont>(game().workDir() + "/pics/fonts.dat");
        return waitForMenu(game(), *font_);
    }
    const GameFont& font() { return *font_; }
    // A failed ASSERT here returns from this helper only; the calling test carries on with its
    // next line.
    void quit() {
        ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::Quit));
        EXPECT_EQ(game().waitForExit().describe(), "exit code 0");
    }
    std::vector<ScoreEntry> scoreFile() {
        return readScoreFile(fileText(game().workDir() + "/score.kvd"));
    }

private:
    std::unique_ptr<GameFont> font_;
};

TEST_F(MenuTest, QuitAtOnceLeavesTwoLinesAndTheDefaultTable) {
    ASSERT_TRUE(openMenu());
    quit();
    EXPECT_EQ(game().stdoutText(), "Loading data\nExiting normally\n");
    EXPECT_EQ(fileText(game().workDir() + "/score.kvd").size(), kScoreFileBytes);
    const std::vector<ScoreEntry> entries = scoreFile();
    ASSERT_EQ(entries.size(), 10u);
    // File order is ascending: entry 0 has score 0, entry 1 has 5000 and entry 9 has 9 * 9 * 5000
    // = 405000.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(entries[i].name, "Yo mama") << i;
        EXPECT_EQ(entries[i].score, i * i * 5000) << i;
    }
}

TEST_F(MenuTest, ShowsThePreparedTableBestFirst) {
    // File order is ascending; the menu lists the best first.
    const std::vector<ScoreEntry> entries = {
        {"Zoe", 3},      {"Yann", 40},    {"Xia", 500},      {"Walt", 6000},    {"Vera", 70000},
        {"Ugo", 80001},  {"Tess", 90002}, {"Sam", 100003},   {"Rita", 1234567}, {"Quinn", 7654321},
    };
    GameOptions options;
    options.extraFiles = {{"score.kvd", scoreFileBytes(entries)}};
    ASSERT_TRUE(openMenu(options));

    std::string missing;
    const bool shown = pointUntil(game(), kPointerRestX, kPointerRestY, [&](const Image& image) {
        // The check may run on several captures, so the text is cleared each time; after a failure
        // it names the first row absent from the last capture checked.
        missing.clear();
        for (int rank = 0; rank < 10 && missing.empty(); ++rank) {
            // Rank 0 takes entries[9], "Quinn: 7654321", at y = 100; rank 9 takes entries[0],
            // "Zoe: 3", nine font heights lower.
            const ScoreEntry& e = entries[9 - rank];
            const std::string text = e.name + ": " + std::to_string(e.score);
            if (!showsText(image, font(), MenuLayout::kTableX, 100 + rank * font().height(), text,
                           kWhite, kBackground))
                missing = text;
        }
        return missing.empty();
    });
    EXPECT_TRUE(shown) << "not shown: " << missing;
    quit();
    EXPECT_EQ(scoreFile().back().name, "Quinn");
}

TEST_F(MenuTest, ButtonsLightUpUnderThePointer) {
    ASSERT_TRUE(openMenu());
    for (MenuButton button : {MenuButton::NewGame, MenuButton::Quit}) {
        auto lit = [&](bool on) {
            // The returned check outlives this call, so it copies the parameter on; button lasts
            // for the whole loop pass and can be held by reference.
            return [&, on](const Image& image) {
                return showsButton(image, font(), button, on) &&
                       showsButton(image, font(),
                                   button == MenuButton::Quit ? MenuButton::NewGame
                                                              : MenuButton::Quit,
                                   false);
            };
        };
        EXPECT_TRUE(pointUntil(game(), kPointerRestX, kPointerRestY, lit(false)));
        EXPECT_TRUE(pointUntil(game(), buttonCornerX(font(), button),
                               buttonCornerY(font(), button), lit(true)))
            << "a button does not light up under the pointer";
        EXPECT_TRUE(pointUntil(game(), kPointerRestX, kPointerRestY, lit(false)))
            << "a button stays lit after the pointer left";
    }
    quit();
}

// The pointer is drawn by the game on the screen; a caption redrawn under it must not
// leave the lit colour behind when the pointer goes.
TEST_F(MenuTest, CaptionUnderThePointerGoesOutWhole) {
    ASSERT_TRUE(openMenu());
    const int middleX = MenuLayout::kNewGameX + 5 + font().length("New");
    const int middleY = MenuLayout::kNewGameY + 2 + font().height() / 3;
    // The pointer covers part of the caption here, so one lit pixel left of the aimed column is
    // enough.
    ASSERT_TRUE(pointUntil(game(), middleX, middleY, [&](const Image& image) {
        for (int y = MenuLayout::kNewGameY; y < MenuLayout::kNewGameY + font().height(); ++y)
            for (int x = MenuLayout::kNewGameX; x < middleX; ++x)
                if (nearColor(image.at(x, y), kButtonLit)) return true;
        return false;
    })) << "New Game does not light up under the pointer";
    EXPECT_TRUE(pointUntil(game(), kPointerRestX, kPointerRestY, [&](const Image& image) {
        return showsButton(image, font(), MenuButton::NewGame, false);
    })) << "lit remains of the caption stay behind";
    quit();
}

}  // namespace
