// Full screen on a 1920 by 1080 screen: with a window manager F11 and --fullscreen
// cover the screen with the frame doubled and centred on black, and F11 gives the
// window back; without one the game stays in its window, says so once and plays on.
#include "harness/files.h"
#include "harness/game_test.h"
#include "harness/wait.h"
#include "screen_player.h"
#include "screens.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kScreenW = 1920, kScreenH = 1080;
constexpr int kScale = 2;
// The doubled 1280 by 960 frame in the middle of the screen.
constexpr int kFrameLeft = (kScreenW - kScreenWidthPx * kScale) / 2;
constexpr int kFrameTop = (kScreenH - kScreenHeightPx * kScale) / 2;
constexpr const char* kRefusal = "cannot show full screen";
const Rgb kBlack{0, 0, 0};
// Long enough for the level clock to show its next second.
constexpr std::chrono::milliseconds kClockTickMs{3000};

GameOptions largeScreen(bool windowManager, std::vector<std::string> args = {}) {
    GameOptions options;
    options.screenWidthPx = kScreenW;
    options.screenHeightPx = kScreenH;
    options.scale = kScale;
    options.windowManager = windowManager;
    options.args = std::move(args);
    return options;
}

// Pixels that differ between two frames.
int differingPixels(const Image& a, const Image& b) {
    if (a.empty() || a.width != b.width || a.height != b.height) return -1;
    int differ = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) differ += a.at(x, y) != b.at(x, y);
    return differ;
}

// Pixels of the whole window outside the centred frame that are not black.
int litAroundFrame(const Image& window) {
    if (window.width != kScreenW || window.height != kScreenH) return -1;
    int lit = 0;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) {
            const bool inFrame = x >= kFrameLeft && x < kScreenW - kFrameLeft &&
                                 y >= kFrameTop && y < kScreenH - kFrameTop;
            lit += !inFrame && window.at(x, y) != kBlack;
        }
    return lit;
}

bool placedAt(const std::optional<WindowPlace>& p, int x, int y, int w, int h) {
    return p && p->x == x && p->y == y && p->width == w && p->height == h;
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class FullScreenTest : public GameTest {
protected:
    bool startAndWaitForMenu(const GameOptions& options) {
        if (!launch(options) || !game().waitForWindow()) return false;
        font_ = std::make_unique<GameFont>(game().workDir() + "/pics/fonts.dat");
        return waitForMenu(game(), *font_);
    }

    // Waits until the window covers the screen, then speaks in the centred frame.
    bool waitForFullScreen() {
        if (!waitFor([&] { return placedAt(game().windowPlace(), 0, 0, kScreenW, kScreenH); },
                     GameHarness::kTimeoutMs))
            return false;
        game().frameShownAt(kScale, kFrameLeft, kFrameTop);
        return true;
    }

    // The window at its doubled size again, wherever the window manager put it.
    bool waitForWindowed() {
        if (!waitFor(
                [&] {
                    const auto p = game().windowPlace();
                    return p && p->width == kScreenWidthPx * kScale &&
                           p->height == kScreenHeightPx * kScale;
                },
                GameHarness::kTimeoutMs))
            return false;
        game().frameShownAt(kScale, 0, 0);
        return true;
    }

    // The menu with the pointer resting where it covers nothing, as the frame shows it.
    Image restingMenu() {
        Image shown;
        pointUntil(game(), kPointerRestX, kPointerRestY, [&](const Image& image) {
            shown = image;
            return showsButton(image, *font_, MenuButton::NewGame, false) &&
                   !nearColor(image.at(kPointerRestX, kPointerRestY + 3), kBackground);
        });
        return shown;
    }

    // The level's clock counts down: the seconds shown go below those shown first.
    bool clockRuns(ScreenPlayer& player) {
        const auto first = readStatus(game().capture(), player.screenText());
        return first && waitForScreen(
                            game(),
                            [&](const Image& image) {
                                const auto now = readStatus(image, player.screenText());
                                return now && now->seconds < first->seconds;
                            },
                            kClockTickMs);
    }

    bool levelOneShows() {
        return waitForScreen(game(), [&](const Image& image) {
            return showsStatus(image, *font_, {3, 0, 0, 1, -1});
        });
    }

    std::unique_ptr<GameFont> font_;
};

struct WindowCase {
    const char* name;
    std::vector<std::string> args;
    int scale;  // of the window
};

TEST_F(FullScreenTest, F11CoversTheScreenWithTheCentredFrameAndGivesTheWindowBack) {
    const WindowCase cases[] = {
        {"window at the fitting scale", {}, 2},
        {"window at scale 1", {"--scale", "1"}, 1},
    };
    for (const WindowCase& c : cases) {
        GameOptions options = largeScreen(true, c.args);
        options.scale = c.scale;
        ASSERT_TRUE(startAndWaitForMenu(options)) << c.name;
        const Image windowed = restingMenu();
        ASSERT_FALSE(windowed.empty()) << c.name << ": no pointer at rest in the window";

        ASSERT_TRUE(game().pressKey(XK_F11));
        ASSERT_TRUE(waitForFullScreen()) << c.name << ": the window never covered the screen";
        // The doubled frame shrunk back is the window's frame, pointer and all: the
        // pointer picture shows exactly under the system pointer in the moved frame.
        int differ = -1;
        pointUntil(game(), kPointerRestX, kPointerRestY, [&](const Image& image) {
            differ = differingPixels(windowed, image);
            return differ == 0;
        });
        EXPECT_EQ(differ, 0) << c.name << ": pixels of the full-screen menu unlike the window's";
        EXPECT_EQ(litAroundFrame(game().captureWindow()), 0)
            << c.name << ": not black around the frame";

        // A click acts where the pointer is: on New Game in the moved frame.
        ASSERT_TRUE(clickMenuButton(game(), *font_, MenuButton::NewGame)) << c.name;
        ASSERT_TRUE(levelOneShows()) << c.name << ": no level after New Game in full screen";
        ScreenPlayer player(game(), *font_);
        EXPECT_TRUE(clockRuns(player)) << c.name << ": the clock stands in full screen";

        ASSERT_TRUE(game().pressKey(XK_F11));
        EXPECT_TRUE(waitFor(
            [&] {
                const auto p = game().windowPlace();
                return p && p->width == kScreenWidthPx * c.scale &&
                       p->height == kScreenHeightPx * c.scale;
            },
            GameHarness::kTimeoutMs))
            << c.name << ": the window did not come back at its size";
        game().frameShownAt(c.scale, 0, 0);
        EXPECT_TRUE(levelOneShows()) << c.name << ": the level does not show in the window again";
        // Switching is no looking away: the level did not pause itself.
        EXPECT_TRUE(clockRuns(player)) << c.name << ": the clock stands in the window again";
        EXPECT_EQ(occurrences(game().stderrText(), kRefusal), 0u) << game().stderrText();
    }
}

TEST_F(FullScreenTest, TheOptionStartsFullScreen) {
    GameOptions options = largeScreen(true, {"--fullscreen"});
    options.windowWidthPx = kScreenW;
    options.windowHeightPx = kScreenH;
    ASSERT_TRUE(launch(options));
    ASSERT_TRUE(game().waitForWindow()) << "no window as large as the screen";
    ASSERT_TRUE(waitForFullScreen()) << "the window does not cover the screen";
    font_ = std::make_unique<GameFont>(game().workDir() + "/pics/fonts.dat");
    ASSERT_TRUE(waitForMenu(game(), *font_)) << "no menu in the centred frame";
    EXPECT_EQ(litAroundFrame(game().captureWindow()), 0) << "not black around the frame";
    EXPECT_EQ(occurrences(game().stderrText(), kRefusal), 0u) << game().stderrText();
}

// F11 held down while the window opens anew: the library lets go of the key as the old
// window loses the focus, and the key, still held, repeats into the new one. One press
// is one switch however long it is held, and the next press switches back.
TEST_F(FullScreenTest, F11HeldAcrossTheSwitchSwitchesOnce) {
    ASSERT_TRUE(startAndWaitForMenu(largeScreen(true)));
    // Longer than the key takes to repeat and the window to open anew.
    ASSERT_TRUE(game().pressKey(XK_F11, std::chrono::milliseconds(2500)));
    ASSERT_TRUE(waitForFullScreen()) << "the held key did not leave the game full screen";
    ASSERT_TRUE(waitForMenu(game(), *font_));
    ASSERT_TRUE(game().pressKey(XK_F11));
    ASSERT_TRUE(waitForWindowed()) << "the next press did not give the window back";
    ASSERT_TRUE(waitForMenu(game(), *font_));
    // The game's window at full screen size, and openbox's frame around it.
    EXPECT_EQ(game().windowsSized(kScreenW, kScreenH), 2)
        << "the window went full screen more often than F11 was pressed";
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    int f11Presses;
};

TEST_F(FullScreenTest, WithoutAWindowManagerTheWindowStaysAndSaysSoOnce) {
    const RefusalCase cases[] = {
        {"F11 twice", {}, 2},
        {"--fullscreen, then F11", {"--fullscreen"}, 1},
    };
    for (const RefusalCase& c : cases) {
        ASSERT_TRUE(startAndWaitForMenu(largeScreen(false, c.args))) << c.name;
        ASSERT_TRUE(game().pressKey(XK_F11)) << c.name;
        EXPECT_TRUE(waitFor([&] { return occurrences(game().stderrText(), kRefusal) > 0; },
                            GameHarness::kTimeoutMs))
            << c.name << ": nothing said";
        for (int i = 1; i < c.f11Presses; ++i) ASSERT_TRUE(game().pressKey(XK_F11)) << c.name;
        // The game plays on; the level's first frame comes after it looked at the keys.
        ASSERT_TRUE(clickMenuButton(game(), *font_, MenuButton::NewGame)) << c.name;
        EXPECT_TRUE(levelOneShows()) << c.name;
        const auto place = game().windowPlace();
        EXPECT_TRUE(place && place->width == kScreenWidthPx * kScale &&
                    place->height == kScreenHeightPx * kScale)
            << c.name << ": the window changed";
        EXPECT_EQ(occurrences(game().stderrText(), kRefusal), 1u)
            << c.name << ":\n" << game().stderrText();
        EXPECT_FALSE(game().sawWindowMapped(kScreenW, kScreenH)) << c.name;
    }
}

// F11 is remembered: the next run starts full screen, and F11 there is remembered too.
TEST_F(FullScreenTest, F11IsRememberedForTheNextRun) {
    const TempFolder configHome;

    GameOptions windowed = largeScreen(true);
    windowed.configHome = configHome.path();
    ASSERT_TRUE(startAndWaitForMenu(windowed));
    ASSERT_TRUE(game().pressKey(XK_F11));
    ASSERT_TRUE(waitForFullScreen()) << "the window never covered the screen";
    ASSERT_TRUE(waitForMenu(game(), *font_));
    ASSERT_TRUE(clickMenuButton(game(), *font_, MenuButton::Quit));
    ASSERT_EQ(game().waitForExit().describe(), "exit code 0");

    GameOptions full = windowed;
    full.windowWidthPx = kScreenW;
    full.windowHeightPx = kScreenH;
    ASSERT_TRUE(launch(full));
    ASSERT_TRUE(game().waitForWindow()) << "the next run has no window as large as the screen";
    ASSERT_TRUE(waitForFullScreen()) << "the next run does not start full screen";
    font_ = std::make_unique<GameFont>(game().workDir() + "/pics/fonts.dat");
    ASSERT_TRUE(waitForMenu(game(), *font_));
    ASSERT_TRUE(game().pressKey(XK_F11));
    ASSERT_TRUE(waitForWindowed()) << "the window did not come back";
    ASSERT_TRUE(waitForMenu(game(), *font_));
    ASSERT_TRUE(clickMenuButton(game(), *font_, MenuButton::Quit));
    ASSERT_EQ(game().waitForExit().describe(), "exit code 0");

    // The third run starts in the window again.
    ASSERT_TRUE(startAndWaitForMenu(windowed)) << "the window is not remembered";
    EXPECT_FALSE(game().sawWindowMapped(kScreenW, kScreenH));
}

}  // namespace
