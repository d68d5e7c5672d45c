// A level as the player meets it after "New Game": the status line, a moving ball,
// the pointer's two pictures and a wall that closes off the side without the ball.
#include "harness/game_test.h"
#include "screen_player.h"
#include "screens.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr int kPointerPx = 32;

// The one ball the level shows, as the player's view reads it.
std::optional<SeenBall> singleBall(const PlayfieldView& view) {
    if (view.balls().size() != 1) return std::nullopt;
    return view.balls()[0];
}

class LevelTest : public GameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(launch());
        ASSERT_TRUE(game().waitForWindow());
        font_ = std::make_unique<GameFont>(game().workDir() + "/pics/fonts.dat");
        vertical_ = loadSprite(game().workDir() + "/mice/vert.bmp");
        horizontal_ = loadSprite(game().workDir() + "/mice/hori.bmp");
        ASSERT_FALSE(vertical_.empty());
        ASSERT_FALSE(horizontal_.empty());
        newGameClicked_ = std::chrono::steady_clock::now();
        ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    }
    const GameFont& font() { return *font_; }

    std::unique_ptr<GameFont> font_;
    Image vertical_, horizontal_;
    std::chrono::steady_clock::time_point newGameClicked_;
};

TEST_F(LevelTest, StatusLineBallAndPointer) {
    // The clock is set to 50 as the level starts and the one-second timer runs apart
    // from it, so after t seconds it shows at least 49 - t. The level started after the
    // last capture that did not show it yet; a loaded machine may capture late.
    using Clock = std::chrono::steady_clock;
    Clock::time_point previousEnd = newGameClicked_;
    Clock::time_point levelNotBefore = newGameClicked_;
    int seconds = -1;
    int lowest = 0;
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        if (!showsStatus(image, font(), {3, 0, 0, 1, -1})) {
            levelNotBefore = previousEnd;
            previousEnd = Clock::now();
            return false;
        }
        const auto late = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() -
                                                                           levelNotBefore);
        lowest = std::max(0, 49 - static_cast<int>(late.count()));
        for (int s = 50; s >= lowest && seconds < 0; --s)
            if (showsStatus(image, font(), {3, 0, 0, 1, s})) seconds = s;
        return true;
    }));
    EXPECT_GE(seconds, lowest) << "no status line with 3 lives, score 0, 0 per cent, level 1 "
                                  "and 50 seconds less the time the test took to look";

    const ScreenPlayer reader(game(), font());
    std::optional<SeenBall> first, later;
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        if (!reader.pointerIn(image, true)) return false;
        first = singleBall(reader.readPlayfield(image));
        return first.has_value();
    })) << "no single ball beside the vertical pointer";
    EXPECT_TRUE(waitForScreen(game(), [&](const Image& image) {
        later = singleBall(reader.readPlayfield(image));
        return later && std::abs(later->x - first->x) + std::abs(later->y - first->y) >= 3;
    })) << "the ball does not move";

    ASSERT_TRUE(game().pressButton(3));
    EXPECT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return locateSprite(image, horizontal_).has_value();
    })) << "a right click does not switch to the horizontal pointer";
    ASSERT_TRUE(game().pressButton(3));
    EXPECT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return locateSprite(image, vertical_).has_value();
    })) << "a second right click does not switch back";
}

TEST_F(LevelTest, WallClosesOffTheSideWithoutTheBall) {
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return showsStatus(image, font(), {3, 0, 0, 1, -1});
    }));
    // A lone wall is a few per cent; a closed-off side is a large share.
    constexpr int kClosedOffPercent = 15;
    constexpr int kBallClearancePx = 200;
    const ScreenPlayer reader(game(), font());
    int percent = 0;
    for (int lives = 3; lives > 0 && percent < kClosedOffPercent; --lives) {
        // The click takes effect in the middle of the pointer's picture: aim that near
        // the middle of the grid, where both halves of a vertical wall are shortest,
        // a few columns further on after each broken wall.
        const int aimX = 330 - 48 * (3 - lives) - kPointerPx / 2, aimY = 240 - kPointerPx / 2;
        // The other half of a broken wall may still grow; a click now would start only
        // the missing half.
        ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
            return reader.readPlayfield(image).growing().empty();
        }));
        ASSERT_TRUE(pointUntil(game(), aimX, aimY, [&](const Image& image) {
            const std::optional<Point> at = locateSprite(image, vertical_);
            return at && std::abs(at->x - aimX) <= 12 && std::abs(at->y - aimY) <= 12;
        }));
        // Click only while the ball is far to one side of the wall's column: it then needs
        // longer to come back than the wall needs to grow.
        const int wallX = aimX + kPointerPx / 2 - PlayfieldView::kOriginXPx;
        ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
            const PlayfieldView view = reader.readPlayfield(image);
            return view.balls().size() == 1 &&
                   std::abs(view.balls()[0].x + PlayfieldView::kBallPx / 2 - wallX) >=
                       kBallClearancePx;
        })) << "the ball never went far from the wall's column";
        ASSERT_TRUE(game().pressButton(1));
        ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
            return !reader.readPlayfield(image).growing().empty();
        })) << "no wall grows from the click";
        // Either the wall completes and closes off a side, or a ball breaks a half.
        ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
            const std::optional<int> shown = shownPercent(image, font());
            if (shown) percent = *shown;
            return percent >= kClosedOffPercent || showsText(image, font(), 1, 1,
                                            "Lives: " + std::to_string(lives - 1), kGrey,
                                            kBackground);
        }));
    }
    EXPECT_GE(percent, kClosedOffPercent) << "the side without the ball was not filled";
}

}  // namespace
