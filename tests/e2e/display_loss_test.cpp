// The X server going away under the game, alone or together with SIGTERM to the game
// as when a desktop session ends: the game ends within 2 seconds, never by a crash or
// a hang, and leaves the score file whole.
#include "harness/files.h"
#include "replay/recordfile.h"
#include "harness/game_test.h"
#include "score_file.h"
#include "screens.h"

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::chrono::milliseconds kEndWithinMs{2000};
// The hang this guards against showed in 5 tries of 6: one try proves little.
constexpr int kTries = 3;

enum class Screen { Menu, Level, NameEntry };

struct LossCase {
    const char* name;
    Screen screen;
    bool sigtermToo;
};

void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }

// On a loaded machine the game can miss a short click on its menu: the click is
// repeated while the menu still shows, never more than three times.
bool startLevel(GameHarness& game, const GameFont& font) {
    for (int click = 0; click < 3; ++click) {
        // A late click may have started the level already: then there is no menu.
        clickMenuButton(game, font, MenuButton::NewGame);
        if (waitForScreen(
                game, [&](const Image& image) { return showsStatus(image, font, {3, 0, 0, 1, -1}); },
                std::chrono::milliseconds(5000)))
            return true;
    }
    return false;
}

class DisplayLossTest : public GameTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(DisplayLossTest, EndsWithinTwoSecondsWithTheScoreFileWhole) {
    for (int attempt = 0; attempt < kTries; ++attempt) {
        SCOPED_TRACE("try " + std::to_string(attempt + 1));
        ASSERT_TRUE(launch());
        ASSERT_TRUE(game().waitForWindow());
        const GameFont font(game().workDir() + "/pics/fonts.dat");
        ASSERT_TRUE(waitForMenu(game(), font));
        if (GetParam().screen == Screen::Level) {
            ASSERT_TRUE(startLevel(game(), font));
        }
        if (GetParam().screen == Screen::NameEntry) {
            ASSERT_TRUE(reachNameEntryTypingB(game(), font));
        }

        if (GetParam().sigtermToo) {
            ASSERT_TRUE(game().signalGame(SIGTERM));
        }
        ASSERT_TRUE(game().signalDisplay(SIGTERM));
        const ExitStatus status = game().waitForExit(kEndWithinMs);
        ASSERT_EQ(status.kind, ExitStatus::Kind::Exited) << status.describe();
        const std::string lost = "enclose: the connection to the X server was lost\n";
        if (status.code == 0) {
            // Only when the signal won the race: the game ended as the close button ends it.
            EXPECT_TRUE(GetParam().sigtermToo);
            EXPECT_EQ(game().stdoutText(), "Loading data\nExiting normally\n");
        } else {
            EXPECT_EQ(status.code, 1);
            EXPECT_EQ(game().stderrText(), lost);
        }
        const auto entries = readScoreFile(fileText(game().workDir() + "/score.kvd"));
        ASSERT_EQ(entries.size(), 10u) << "the score file is not whole";
        // A score being named is kept with the name typed so far, however the game ends,
        // and the game behind it under that name.
        if (GetParam().screen == Screen::NameEntry) {
            EXPECT_EQ(entries[0].name, "B");
            std::vector<std::string> kept;
            std::error_code none;
            for (const auto& entry :
                 std::filesystem::directory_iterator(game().workDir() + "/replays", none))
                kept.push_back(entry.path().string());
            ASSERT_EQ(kept.size(), 1u) << "the game behind the score is not kept";
            Record record;
            std::string why;
            ASSERT_TRUE(readRecordFile(kept[0], &record, &why)) << why;
            EXPECT_EQ(record.name, "B");
            EXPECT_EQ(record.score, entries[0].score);
        }
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DisplayLossTest,
    ::testing::Values(LossCase{"MenuDisplayAlone", Screen::Menu, false},
                      LossCase{"MenuDisplayAndSigterm", Screen::Menu, true},
                      LossCase{"LevelDisplayAlone", Screen::Level, false},
                      LossCase{"LevelDisplayAndSigterm", Screen::Level, true},
                      LossCase{"NameEntryDisplayAlone", Screen::NameEntry, false},
                      LossCase{"NameEntryDisplayAndSigterm", Screen::NameEntry, true}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return info.param.name; });

}  // namespace
