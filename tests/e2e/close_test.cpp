// The window's close button, and SIGTERM, SIGINT or SIGHUP alike, end the game from
// any screen at once and cleanly.
#include "harness/files.h"
#include "harness/game_test.h"
#include "score_file.h"
#include "screens.h"

#include <X11/keysym.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>


namespace {

// Only a bound for a loaded machine: the game exits with no further input, which is
// what "at once" asks; how fast it does so is not a test's to time.
constexpr std::chrono::milliseconds kExitTimeoutMs{10000};

struct CloseCase {
    const char* name;
    // Brings the game from its menu to the screen to close; false when it fails.
    std::function<bool(GameHarness&, const GameFont&)> reach;
    // The name that ends up with the game's score 0 in place of the first "Yo mama" with 0;
    // empty when no score is entered.
    const char* keptName;
    // The signal sent to the game instead of pressing the close button, or 0.
    int signal = 0;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

bool inLevel(GameHarness& game, const GameFont& font) {
    return clickMenuButton(game, font, MenuButton::NewGame) &&
           waitForScreen(game, [&](const Image& image) {
               return showsStatus(image, font, {3, 0, 0, 1, -1});
           });
}

class CloseTest : public GameTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, EndsAtOnceWithTheScoreFileWhole) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(game().waitForWindow());
    const GameFont font(game().workDir() + "/pics/fonts.dat");
    ASSERT_TRUE(waitForMenu(game(), font));
    ASSERT_TRUE(GetParam().reach(game(), font));

    if (GetParam().signal)
        ASSERT_TRUE(game().signalGame(GetParam().signal));
    else
        ASSERT_TRUE(game().closeWindow());
    EXPECT_EQ(game().waitForExit(kExitTimeoutMs).describe(), "exit code 0");
    EXPECT_EQ(game().stdoutText(), "Loading data\nExiting normally\n");
    const auto entries = readScoreFile(fileText(game().workDir() + "/score.kvd"));
    ASSERT_EQ(entries.size(), 10u) << "the score file is not whole";
    // A qualifying score being named when the window closes is kept with the name so far.
    const std::string kept = GetParam().keptName;
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].name, i == 0 && !kept.empty() ? kept : "Yo mama") << "entry " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CloseTest,
    ::testing::Values(CloseCase{"Menu", [](GameHarness&, const GameFont&) { return true; }, ""},
                      CloseCase{"Level", inLevel, ""},
                      CloseCase{"NameEntry", reachNameEntryTypingB, "B"},
                      CloseCase{"MenuSigterm", [](GameHarness&, const GameFont&) { return true; },
                                "", SIGTERM},
                      CloseCase{"MenuSigint", [](GameHarness&, const GameFont&) { return true; },
                                "", SIGINT},
                      CloseCase{"LevelSighup", inLevel, "", SIGHUP},
                      CloseCase{"NameEntrySigterm", reachNameEntryTypingB, "B", SIGTERM}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

}  // namespace
