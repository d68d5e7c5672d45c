// Whole games played through the window by a player that only sees the screen: levels
// won and lost, the banner's figures, the high-score table on screen and on disk, and
// the pointer's two directions.
#include "harness/files.h"
#include "harness/game_test.h"
#include "harness/wait.h"
#include "score_file.h"
#include "screen_player.h"
#include "screens.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The game seeds its random numbers from the clock: a fixed start gives the same balls
// and pictures every run. With ENCLOSE_E2E_REAL_CLOCK set the game runs on the real
// clock, for a look at the player over many starts.
constexpr const char* kStartTime = "2026-01-01 00:00:00";
constexpr auto kLevelTimeout = 45s;
constexpr auto kScreenTimeout = 10s;

using Table = std::vector<ScoreEntry>;  // in file order: the lowest score first

Table defaultTable() {
    Table table;
    for (int i = 0; i < 10; ++i) table.push_back({"Yo mama", i * i * 5000});
    return table;
}

// The table after a score is entered: in place of the first of the lowest entries in
// file order, then sorted. Entries with equal scores may come in any order.
Table withScore(Table table, const std::string& name, int score) {
    auto lowest = std::min_element(table.begin(), table.end(),
                                   [](const ScoreEntry& a, const ScoreEntry& b) { return a.score < b.score; });
    *lowest = {name, score};
    std::stable_sort(table.begin(), table.end(),
                     [](const ScoreEntry& a, const ScoreEntry& b) { return a.score < b.score; });
    return table;
}

// Tables compared as their records, the order of equal scores aside.
std::vector<std::tuple<int, std::string>> records(const Table& table) {
    std::vector<std::tuple<int, std::string>> out;
    for (const ScoreEntry& e : table) out.emplace_back(e.score, e.name);
    std::sort(out.begin(), out.end());
    return out;
}

bool ascending(const Table& table) {
    return std::is_sorted(table.begin(), table.end(),
                          [](const ScoreEntry& a, const ScoreEntry& b) { return a.score < b.score; });
}

class JourneyTest : public GameTest {
protected:
    void startGame(GameOptions options = {}) {
        if (!std::getenv("ENCLOSE_E2E_REAL_CLOCK")) options.startTime = kStartTime;
        ASSERT_TRUE(launch(options));
        ASSERT_TRUE(game().waitForWindow());
        font_ = std::make_unique<GameFont>(game().workDir() + "/pics/fonts.dat");
        player_ = std::make_unique<ScreenPlayer>(game(), font());
        ASSERT_TRUE(waitForMenu(game(), font()));
    }
    void startGameWithTable(const Table& table) {
        GameOptions options;
        options.extraFiles = {{"score.kvd", scoreFileBytes(table)}};
        startGame(options);
    }
    const GameFont& font() { return *font_; }
    ScreenPlayer& player() { return *player_; }
    const ScreenText& text() { return player_->screenText(); }

    // A picture for people who want to see the game before running it.
    void keepScreenshot(const Image& image, const std::string& name) {
        const std::string folder = std::string(ENCLOSE_E2E_ARTIFACTS) + "/screenshots";
        std::filesystem::create_directories(folder);
        savePng(image, folder + "/" + name + ".png");
    }

    // Wins the level that shows now; the banner's N, T and B, and the status line under it.
    void winLevel(int level, std::vector<long>* banner, StatusLine* status,
                  const ScreenPlayer::FrameWatcher& watch = nullptr) {
        const LevelPlay play = player().playLevel(level, WallPlayer::Aim::Fill, kLevelTimeout, watch);
        ASSERT_EQ(play.end, LevelPlay::End::Banner) << "level " << level << " did not end in time";
        ASSERT_FALSE(play.banner.lost) << "the player lost level " << level;
        *banner = play.banner.filled;
        const std::optional<StatusLine> shown = readStatus(play.bannerFrame, text());
        ASSERT_TRUE(shown) << "no status line under the banner";
        *status = *shown;
        lastBanner_ = play.bannerFrame;
    }
    // Loses every life in the level that shows now.
    void loseLevel(int level) {
        const LevelPlay play = player().playLevel(level, WallPlayer::Aim::Hit, kLevelTimeout);
        ASSERT_EQ(play.end, LevelPlay::End::Banner) << "level " << level << " did not end in time";
        ASSERT_TRUE(play.banner.lost) << "no \"You lose!!!!!!\" after losing every life";
        const std::optional<StatusLine> shown = readStatus(play.bannerFrame, text());
        ASSERT_TRUE(shown) << "no status line under the banner";
        EXPECT_EQ(shown->lives, 0);
        lastBanner_ = play.bannerFrame;
    }
    bool nameEntryShows(int score, const std::string& name) {
        return waitForScreen(game(), [&](const Image& image) {
            return showsNameEntry(image, font(), score, name);
        }, kScreenTimeout);
    }
    // Types the name at name entry, each key checked on the screen, and ends it. A
    // screenshot of the typed name is kept under `screenshot` when one is given.
    void enterName(int score, const std::vector<std::pair<unsigned long, std::string>>& keys,
                   const std::string& screenshot = "") {
        ASSERT_TRUE(nameEntryShows(score, "")) << "no name entry with the score " << score;
        for (const auto& [key, shown] : keys) {
            ASSERT_TRUE(game().pressKey(key));
            ASSERT_TRUE(nameEntryShows(score, shown)) << "the name does not read \"" << shown << "\"";
        }
        if (!screenshot.empty()) keepScreenshot(game().capture(), screenshot);
        ASSERT_TRUE(game().pressKey(XK_Return));
    }
    // The menu's table shows the file's records, the best first.
    void expectMenuShows(const Table& file) {
        ASSERT_TRUE(waitForMenu(game(), font()));
        EXPECT_TRUE(pointUntil(game(), kPointerRestX, kPointerRestY, [&](const Image& image) {
            for (int rank = 0; rank < 10; ++rank) {
                const ScoreEntry& e = file[9 - rank];
                if (!showsText(image, font(), MenuLayout::kTableX, 100 + rank * font().height(),
                               e.name + ": " + std::to_string(e.score), kWhite, kBackground))
                    return false;
            }
            return true;
        })) << "the menu's table is not the file's";
    }
    // Starts a wall in the pointer's direction and sees it grow that way, red half
    // first, and fill the cells from wall to wall through the clicked cell.
    void expectWallAlong(WallPlayer& walls, bool vertical, bool* lifeLost) {
        const Image start = game().capture();
        const PlayfieldView before = player().readPlayfield(start);
        const std::optional<StatusLine> status = readStatus(start, text());
        ASSERT_TRUE(status);
        const auto started = player().startWall(walls, kLevelTimeout);
        ASSERT_TRUE(started) << "no wall started";
        ASSERT_EQ(started->wall.vertical, vertical);
        ASSERT_FALSE(started->growing.empty()) << "no wall grows from the click";

        // Fading texts may cut a half into pieces, but every piece of the red half lies
        // before every piece of the blue one along the wall.
        const PlayfieldView growing = player().readPlayfield(started->growing);
        int redEnd = -1, blueStart = 1 << 20;
        for (const SeenWall& half : growing.growing()) {
            if (half.red)
                redEnd = std::max(redEnd, vertical ? half.y2 : half.x2);
            else
                blueStart = std::min(blueStart, vertical ? half.y1 : half.x1);
        }
        EXPECT_LT(redEnd, blueStart) << "the halves do not grow "
                                     << (vertical ? "up and down" : "left and right");

        const int col = started->wall.col, row = started->wall.row;
        std::vector<std::pair<int, int>> line;
        for (int step : {-1, 1})
            for (int c = col, r = row; before.isEmpty(c, r);
                 vertical ? r += step : c += step)
                line.emplace_back(c, r);
        ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
            const PlayfieldView now = player().readPlayfield(image);
            const std::optional<StatusLine> shown = readStatus(image, text());
            *lifeLost = shown && shown->lives < status->lives;
            const bool lineFilled = std::none_of(line.begin(), line.end(), [&](const auto& cell) {
                return now.isEmpty(cell.first, cell.second);
            });
            return lineFilled || *lifeLost;
        }, kScreenTimeout)) << "the wall from cell (" << col << ", " << row
                            << ") does not fill its line";
    }
    Table scoreFile() { return readScoreFile(fileText(game().workDir() + "/score.kvd")); }
    void quit() {
        ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::Quit));
        EXPECT_EQ(game().waitForExit().describe(), "exit code 0");
    }
    // Once the menu is back: the score file holds the expected table in ascending order,
    // the menu shows it, and Quit ends the game.
    void expectTableAndQuit(const Table& expected) {
        ASSERT_TRUE(waitForMenu(game(), font()));
        const Table file = scoreFile();
        EXPECT_EQ(records(file), records(expected));
        EXPECT_TRUE(ascending(file));
        expectMenuShows(file);
        quit();
    }

    std::unique_ptr<GameFont> font_;
    std::unique_ptr<ScreenPlayer> player_;
    Image lastBanner_;
};

// Journey 1: level 1 won for real, and what level 2 starts with.
TEST_F(JourneyTest, WinLevelOne) {
    startGame();
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));

    bool midLevelKept = false;
    Image nearlyFilled;
    std::vector<long> banner;
    StatusLine last;
    winLevel(1, &banner, &last, [&](const Image& frame, const PlayfieldView& view) {
        if (!midLevelKept && view.percentFilled() >= 30 && !view.growing().empty()) {
            keepScreenshot(frame, "level");
            midLevelKept = true;
        }
        if (view.percentFilled() >= 70 && view.growing().empty()) nearlyFilled = frame;
    });
    if (HasFatalFailure()) return;
    keepScreenshot(lastBanner_, "banner");
    if (!nearlyFilled.empty()) keepScreenshot(nearlyFilled, "filled");

    const long percent = banner[0], seconds = banner[1], bonus = banner[2];
    EXPECT_EQ(bonus, seconds * seconds);
    EXPECT_GT(percent, 79);
    EXPECT_EQ(percent, last.percent) << "the banner's per cent is not the status line's";
    EXPECT_EQ(last.score, 0) << "the bonus counts only once the banner shows";

    ASSERT_TRUE(player().waitForLevel(2, kScreenTimeout)) << "level 2 does not follow";
    std::optional<StatusLine> first;
    std::optional<PlayfieldView> view;
    ASSERT_TRUE(waitFor(
        [&] {
            const Image frame = game().capture();
            first = readStatus(frame, text());
            view = player().readPlayfield(frame);
            return first && view->found() && view->balls().size() == 2;
        },
        kScreenTimeout)) << "level 2 shows no two balls";
    EXPECT_EQ(first->lives, last.lives + 1);
    EXPECT_EQ(first->score, bonus);
    // The clock is set at a moment of its own, so its first tick may come before the
    // first capture: 74 is the same start seen a little late.
    EXPECT_GE(first->seconds, 74);
    EXPECT_LE(first->seconds, 75);
}

// Journey 1 on a 1920 by 1080 screen, where the game opens its window at twice the size
// by itself: the player sees the frame shrunk back and clicks through the real pointer,
// and every frame pixel is a 2 by 2 block of the window.
TEST_F(JourneyTest, WinLevelOneAtTwiceTheSize) {
    GameOptions options;
    options.screenWidthPx = 1920;
    options.screenHeightPx = 1080;
    options.scale = 2;
    startGame(options);
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));

    std::vector<long> banner;
    StatusLine last;
    winLevel(1, &banner, &last);
    if (HasFatalFailure()) return;
    // The banner shows without the pointer: the whole window is 2 by 2 blocks.
    const Image window = game().captureWindow();
    ASSERT_EQ(window.width, 1280);
    ASSERT_EQ(window.height, 960);
    int blockFaults = 0;
    for (int y = 0; y < window.height; y += 2)
        for (int x = 0; x < window.width; x += 2)
            if (window.at(x, y) != window.at(x + 1, y) || window.at(x, y) != window.at(x, y + 1) ||
                window.at(x, y) != window.at(x + 1, y + 1))
                ++blockFaults;
    EXPECT_EQ(blockFaults, 0) << "frame pixels are not 2 by 2 blocks";
    EXPECT_EQ(banner[2], banner[1] * banner[1]);
    EXPECT_GT(banner[0], 79);
}

// Journey 1 with the keyboard alone: Up and Enter in the menu, then the arrows, Tab and
// Space in the level; the pointer is never moved by the test.
TEST_F(JourneyTest, WinLevelOneWithTheKeysAlone) {
    startGame();
    player_ = std::make_unique<ScreenPlayer>(game(), font(), ScreenPlayer::Input::Keys);
    for (const auto& [key, button] : {std::pair<unsigned long, MenuButton>{XK_Down, MenuButton::Quit},
                                      {XK_Up, MenuButton::NewGame}}) {
        ASSERT_TRUE(game().pressKey(key));
        ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
            return showsButton(image, font(), button, true);
        }, kScreenTimeout)) << "the key does not light its button";
    }
    ASSERT_TRUE(game().pressKey(XK_Return));

    std::vector<long> banner;
    StatusLine last;
    winLevel(1, &banner, &last);
    if (HasFatalFailure()) return;
    EXPECT_EQ(banner[2], banner[1] * banner[1]);
    EXPECT_GT(banner[0], 79);
}

// Journey 2: every life lost to the balls; name entry with a correction; the table.
TEST_F(JourneyTest, LoseThenEnterAName) {
    startGame();
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    loseLevel(1);
    if (HasFatalFailure()) return;
    const std::optional<StatusLine> last = readStatus(lastBanner_, text());
    EXPECT_EQ(last->score, 0) << "a lost level gives no bonus";

    // The default table's lowest score is 0, so 0 makes it.
    enterName(0, {{XK_A, "A"}, {XK_n, "An"}, {XK_n, "Ann"}, {XK_e, "Anne"}, {XK_BackSpace, "Ann"}});
    if (HasFatalFailure()) return;

    expectTableAndQuit(withScore(defaultTable(), "Ann", 0));
}

// Journey 3: two games in one run; the second starts afresh, the table keeps both.
TEST_F(JourneyTest, TwoGamesInOneRun) {
    const Table prepared = {{"Zero One", 0}, {"Zero Two", 0}, {"Tom", 150},  {"Kim", 350},
                            {"Lea", 750},    {"Max", 1150},   {"Sam", 1550}, {"Ada", 1950},
                            {"Ben", 2350},   {"Eva", 2750}};
    startGameWithTable(prepared);

    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    std::vector<long> banner;
    StatusLine last;
    winLevel(1, &banner, &last);
    if (HasFatalFailure()) return;
    const int firstScore = static_cast<int>(banner[2]);
    ASSERT_TRUE(player().waitForLevel(2, kScreenTimeout));
    ASSERT_TRUE(game().pressKey(XK_Escape));
    enterName(firstScore, {{XK_O, "O"}, {XK_n, "On"}, {XK_e, "One"}});
    if (HasFatalFailure()) return;

    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return showsStatus(image, font(), {3, 0, 0, 1, -1});
    }, kScreenTimeout)) << "the second game does not start with 3 lives, score 0, level 1";
    loseLevel(1);
    if (HasFatalFailure()) return;
    enterName(0, {{XK_T, "T"}, {XK_w, "Tw"}, {XK_o, "Two"}});
    if (HasFatalFailure()) return;

    expectTableAndQuit(withScore(withScore(prepared, "One", firstScore), "Two", 0));
}

// Journey 4: Escape in the middle of level 2 after winning level 1.
TEST_F(JourneyTest, EscapeInLevelTwo) {
    startGame();
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    std::vector<long> banner;
    StatusLine last;
    winLevel(1, &banner, &last);
    if (HasFatalFailure()) return;
    const int score = static_cast<int>(banner[2]);

    ASSERT_TRUE(player().waitForLevel(2, kScreenTimeout));
    WallPlayer walls(WallPlayer::Aim::Fill);
    walls.newLevel(2);
    ASSERT_TRUE(player().startWall(walls, kLevelTimeout)) << "no wall started in level 2";
    ASSERT_TRUE(game().pressKey(XK_Escape));

    bool bannerSeen = false;
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        bannerSeen = bannerSeen || readBanner(image, text()).has_value();
        return showsNameEntry(image, font(), score, "");
    }, kScreenTimeout)) << "no name entry with the score " << score << " after Escape";
    EXPECT_FALSE(bannerSeen) << "a banner showed after Escape";
    enterName(score, {{XK_E, "E"}, {XK_v, "Ev"}, {XK_a, "Eva"}}, "name_entry");
    if (HasFatalFailure()) return;

    ASSERT_TRUE(waitForMenu(game(), font()));
    const Table file = scoreFile();
    EXPECT_EQ(records(file), records(withScore(defaultTable(), "Eva", score)));
    expectMenuShows(file);
    keepScreenshot(game().capture(), "menu");
    quit();
}

struct AbandonCase {
    const char* name;
    Table prepared;
    bool asksName;
};

void PrintTo(const AbandonCase& c, std::ostream* out) { *out << c.name; }

class AbandonTest : public JourneyTest, public ::testing::WithParamInterface<AbandonCase> {};

// Journey 5: a game abandoned in level 1 scores 0, which makes a table whose lowest
// score is 0 and not one whose lowest is 5.
TEST_P(AbandonTest, ZeroMakesTheTableOnlyOverAZero) {
    const AbandonCase& c = GetParam();
    startGameWithTable(c.prepared);
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    ASSERT_TRUE(player().waitForLevel(1, kScreenTimeout));
    ASSERT_TRUE(game().pressKey(XK_Escape));

    if (c.asksName) {
        enterName(0, {{XK_N, "N"}, {XK_e, "Ne"}, {XK_w, "New"}});
        if (HasFatalFailure()) return;
    } else {
        bool nameEntrySeen = false;
        ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
            nameEntrySeen = nameEntrySeen || showsNameEntry(image, font(), 0, "");
            return showsMenu(image, font());
        }, kScreenTimeout));
        EXPECT_FALSE(nameEntrySeen) << "name entry showed for a score that does not make the table";
    }

    expectTableAndQuit(c.asksName ? withScore(c.prepared, "New", 0) : c.prepared);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, AbandonTest,
    ::testing::Values(
        AbandonCase{"lowest_zero_replaces_the_first_zero",
                    {{"Zed", 0}, {"Amy", 0}, {"Bob", 0}, {"Cat", 10}, {"Dan", 20},
                     {"Eli", 30}, {"Fay", 40}, {"Gus", 50}, {"Hal", 60}, {"Ivy", 70}},
                    true},
        AbandonCase{"lowest_five_keeps_every_entry",
                    {{"Zed", 5}, {"Amy", 6}, {"Bob", 7}, {"Cat", 10}, {"Dan", 20},
                     {"Eli", 30}, {"Fay", 40}, {"Gus", 50}, {"Hal", 60}, {"Ivy", 70}},
                    false}),
    [](const ::testing::TestParamInfo<AbandonCase>& info) { return info.param.name; });

// Journey 6: right clicks turn the pointer's picture and the next wall; a click on a
// filled cell starts halves that are complete at once.
TEST_F(JourneyTest, PointerDirectionsAndAClickOnAFilledCell) {
    startGame();
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    ASSERT_TRUE(player().waitForLevel(1, kScreenTimeout));
    player().park();
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return player().parkedPointerShows(image, true);
    }, kScreenTimeout)) << "the level does not start with the vertical pointer";

    PlanSettings straight;
    straight.mayTurn = false;
    WallPlayer walls(WallPlayer::Aim::Fill, straight);
    walls.newLevel(1);
    const auto turnPointer = [&](bool vertical) {
        ASSERT_TRUE(game().pressButton(3));
        walls.pointerTurned();
        ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
            return player().parkedPointerShows(image, vertical);
        }, kScreenTimeout)) << "a right click does not turn the pointer to "
                            << (vertical ? "vertical" : "horizontal");
    };
    // A ball that breaks a half leaves the line unfinished: then another wall.
    const auto wallAlong = [&](bool vertical) {
        bool lifeLost = true;
        for (int attempt = 0; attempt < 2 && lifeLost; ++attempt)
            expectWallAlong(walls, vertical, &lifeLost);
    };
    turnPointer(false);
    if (HasFatalFailure()) return;
    wallAlong(false);
    if (HasFatalFailure()) return;
    turnPointer(true);
    if (HasFatalFailure()) return;

    // With the pointer vertical, halves from a filled cell under a filled cell meet
    // filled cells at their first step. One wall leaves the level running but for a
    // ball in a sliver of the field.
    const Image before = game().capture();
    const PlayfieldView view = player().readPlayfield(before);
    const std::optional<StatusLine> status = readStatus(before, text());
    ASSERT_TRUE(status);
    if (status->percent > 79) GTEST_SKIP() << "one wall finished the level";
    std::optional<std::pair<int, int>> filled;
    for (int row = 1; row < view.rows() - 1 && !filled; ++row)
        for (int col = 1; col < view.columns() - 1 && !filled; ++col)
            if (!view.isEmpty(col, row) && !view.isEmpty(col, row - 1)) filled = {{col, row}};
    ASSERT_TRUE(filled) << "the wall filled no cell";
    ASSERT_TRUE(player().clickCell(filled->first, filled->second, true));
    const Image after = player().frameAfterClick();
    ASSERT_FALSE(after.empty()) << "no frame after the click on a filled cell";
    EXPECT_TRUE(player().readPlayfield(after).growing().empty())
        << "the click on a filled cell grew a wall";
    const std::optional<StatusLine> now = readStatus(after, text());
    ASSERT_TRUE(now);
    EXPECT_EQ(now->percent, status->percent);
    EXPECT_EQ(now->lives, status->lives);
    // The halves of the filled cell hold no place: a vertical wall still grows.
    wallAlong(true);
}

}  // namespace
