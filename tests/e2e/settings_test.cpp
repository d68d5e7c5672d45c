// The settings a run leaves for the next: the scale given with --scale, and what a
// damaged settings file costs (one line at most, and the defaults).
#include "harness/files.h"
#include "harness/game_test.h"
#include "screens.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// A configuration folder of the test's own, kept across the runs of one test.
struct ConfigFolder : TempFolder {
    std::string settings() const { return *this / "enclose/settings"; }
    std::string settingsText() const { return fileText(settings()); }
};

class SettingsTest : public GameTest {
protected:
    // Starts the game on a 2560 by 1600 screen, where the window fits at scale 3 at
    // most, waits for its menu at the expected scale and quits from it.
    void runToTheMenuAndQuit(std::vector<std::string> args, int expectedScale) {
        GameOptions options;
        options.screenWidthPx = 2560;
        options.screenHeightPx = 1600;
        options.configHome = config.path();
        options.args = std::move(args);
        options.scale = expectedScale;
        ASSERT_TRUE(launch(options));
        ASSERT_TRUE(game().waitForWindow()) << "no window at scale " << expectedScale;
        GameFont font(game().workDir() + "/pics/fonts.dat");
        ASSERT_TRUE(waitForMenu(game(), font)) << "scale " << expectedScale;
        ASSERT_TRUE(clickMenuButton(game(), font, MenuButton::Quit));
        EXPECT_EQ(game().waitForExit().describe(), "exit code 0");
    }

    ConfigFolder config;
};

TEST_F(SettingsTest, TheScaleGivenIsRememberedAndFallsBackWhenItNoLongerFits) {
    ASSERT_FALSE(config.path().empty());
    // With nothing remembered the window is the largest that fits: scale 3.
    runToTheMenuAndQuit({"--scale", "2"}, 2);
    EXPECT_NE(config.settingsText().find("scale = 2\n"), std::string::npos) << config.settingsText();
    runToTheMenuAndQuit({}, 2);
    // A scale remembered on a larger screen gives way to the largest that fits this one.
    std::ofstream(config.settings()) << "sound = on\nscale = 4\nfullscreen = no\n";
    runToTheMenuAndQuit({}, 3);
    EXPECT_EQ(game().stderrText(), "");
    EXPECT_NE(config.settingsText().find("scale = 4\n"), std::string::npos)
        << "what no option changed stays remembered";
}

TEST_F(SettingsTest, ADamagedSettingsFileGivesTheDefaultsAndAtMostOneLine) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;  // given the file's path
    };
    const Case cases[] = {
        {"garbage", [](const std::string& p) { std::ofstream(p) << "scale = 1\n\x01\xfe garbage\n"; }},
        {"huge", [](const std::string& p) { std::ofstream(p) << std::string(16 << 20, 's'); }},
        {"named pipe", [](const std::string& p) { mkfifo(p.c_str(), 0600); }},
        {"folder", [](const std::string& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(config / "enclose", ignored);
        fs::create_directories(config / "enclose");
        c.make(config.settings());
        // Garbage keeps its one good line: scale 1. The rest give the default: 3.
        runToTheMenuAndQuit({}, std::string(c.name) == "garbage" ? 1 : 3);
        const std::string err = game().stderrText();
        EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("settings"), std::string::npos) << err;
    }
}

}  // namespace
