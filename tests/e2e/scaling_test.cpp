// The window at an integer scale: its size on a large screen, and its menu and name
// entry, shrunk back, the same as at scale 1.
#include "harness/game_test.h"
#include "screens.h"

#include <X11/keysym.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

struct Screens {
    Image menu;
    Image nameEntry;
};

class ScalingTest : public GameTest {
protected:
    // Opens the game, pictures its menu with the pointer at rest, leaves the level at
    // once for name entry and pictures that with "Ab" typed. At a scale above 1 also
    // counts the window's 2 by 2 blocks that are not one colour, the pointer's aside.
    Screens picture(GameOptions options, int* blockFaults = nullptr) {
        Screens shots;
        if (!launch(options) || !game().waitForWindow()) return shots;
        font_ = std::make_unique<GameFont>(game().workDir() + "/pics/fonts.dat");
        if (!waitForMenu(game(), *font_)) return shots;
        // The pointer starts in the window's middle; its arrow shows at rest once moved.
        pointUntil(game(), kPointerRestX, kPointerRestY, [&](const Image& image) {
            return showsButton(image, *font_, MenuButton::NewGame, false) &&
                   !nearColor(image.at(kPointerRestX, kPointerRestY + 3), kBackground);
        });
        shots.menu = game().capture();
        if (blockFaults) *blockFaults = unevenBlocks(game().captureWindow(), options.scale);
        if (!clickMenuButton(game(), *font_, MenuButton::NewGame) ||
            !waitForScreen(game(), [&](const Image& image) {
                return showsStatus(image, *font_, {3, 0, 0, 1, -1});
            }))
            return shots;
        game().pressKey(XK_Escape);
        for (const auto& [key, typed] : {std::pair<unsigned long, const char*>{0, ""},
                                         {XK_A, "A"}, {XK_b, "Ab"}}) {
            if (key) game().pressKey(key);
            if (!waitForScreen(game(), [&](const Image& image) {
                    return showsNameEntry(image, *font_, 0, typed);
                }))
                return shots;
        }
        shots.nameEntry = game().capture();
        if (blockFaults) *blockFaults += unevenBlocks(game().captureWindow(), options.scale);
        return shots;
    }

    // Blocks of k by k window pixels that are not one colour, away from the resting pointer.
    static int unevenBlocks(const Image& window, int k) {
        int uneven = 0;
        for (int y = 0; y + k <= window.height; y += k)
            for (int x = 0; x + k <= window.width; x += k) {
                if (nearPointer(x / k, y / k)) continue;
                for (int i = 0; i < k * k; ++i)
                    if (window.at(x + i % k, y + i / k) != window.at(x, y)) {
                        ++uneven;
                        break;
                    }
            }
        return uneven;
    }
    static bool nearPointer(int x, int y) {
        return x >= kPointerRestX - 4 && x < kPointerRestX + 40 && y >= kPointerRestY - 4 &&
               y < kPointerRestY + 40;
    }
    // Where the pictures differ, the pointer's place aside: "" when nowhere.
    static std::string differences(const Image& a, const Image& b) {
        if (a.width != b.width || a.height != b.height || a.empty()) return "other sizes";
        int differ = 0, left = a.width, top = a.height, right = -1, bottom = -1;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (!nearPointer(x, y) && a.at(x, y) != b.at(x, y)) {
                    ++differ;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        if (differ == 0) return "";
        return std::to_string(differ) + " pixels from (" + std::to_string(left) + ", " +
               std::to_string(top) + ") to (" + std::to_string(right) + ", " +
               std::to_string(bottom) + ")";
    }

    std::unique_ptr<GameFont> font_;
};

TEST_F(ScalingTest, TwiceTheSizeOnALargeScreenShowsTheSameScreens) {
    const Screens one = picture({});
    ASSERT_FALSE(one.nameEntry.empty()) << "no name entry at scale 1";

    GameOptions large;
    large.screenWidthPx = 1920;
    large.screenHeightPx = 1080;
    large.scale = 2;  // chosen by the game: the harness finds only a 1280 by 960 window
    int uneven = -1;
    const Screens two = picture(large, &uneven);
    ASSERT_FALSE(two.nameEntry.empty()) << "no name entry at scale 2";
    EXPECT_EQ(uneven, 0);
    EXPECT_EQ(differences(one.menu, two.menu), "") << "menu";
    if (HasFailure()) {
        savePng(one.menu, std::string(ENCLOSE_E2E_ARTIFACTS) + "/scale1-menu.png");
        savePng(two.menu, std::string(ENCLOSE_E2E_ARTIFACTS) + "/scale2-menu.png");
    }
    EXPECT_EQ(differences(one.nameEntry, two.nameEntry), "") << "name entry";
}

TEST_F(ScalingTest, ScaleOptionOverridesTheFit) {
    for (const auto& [arg, scale] : {std::pair<const char*, int>{"1", 1}, {"3", 3}}) {
        GameOptions options;
        options.screenWidthPx = 1920;
        options.screenHeightPx = 1440;
        options.args = {"--scale", arg};
        options.scale = scale;
        ASSERT_TRUE(launch(options));
        ASSERT_TRUE(game().waitForWindow()) << "no window at scale " << scale;
        GameFont font(game().workDir() + "/pics/fonts.dat");
        ASSERT_TRUE(waitForMenu(game(), font)) << "scale " << scale;
        ASSERT_TRUE(clickMenuButton(game(), font, MenuButton::Quit)) << "scale " << scale;
        EXPECT_EQ(game().waitForExit().describe(), "exit code 0");
    }
}

TEST_F(ScalingTest, ABadScaleIsRefusedBeforeAWindowOpens) {
    GameOptions options;
    options.args = {"--scale", "9"};
    ASSERT_TRUE(launch(options));
    EXPECT_EQ(game().waitForExit().describe(), "exit code 2");
    EXPECT_EQ(game().stderrText().rfind("enclose: bad value '9' for option '--scale'\nUsage:", 0),
              0u)
        << game().stderrText();
    EXPECT_FALSE(game().sawWindowMapped(640, 480));
}

}  // namespace
