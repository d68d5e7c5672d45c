// Clicks far shorter than the game's 40 ms tick: the press is caught when it happens,
// so a 10 ms click chooses in the menu and starts a wall in a level, at any scale.
#include "harness/game_test.h"
#include "screen_player.h"
#include "screens.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr std::chrono::milliseconds kShortClickMs{10};
constexpr int kPointerPx = 32;

class ShortClickTest : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShortClickTest, StartsAGameFromTheMenuAndAWallInTheLevel) {
    const int scale = GetParam();
    GameOptions options;
    options.args = {"--scale", std::to_string(scale)};
    options.scale = scale;
    options.screenWidthPx = 1920;
    options.screenHeightPx = 1080;
    ASSERT_TRUE(launch(options));
    ASSERT_TRUE(game().waitForWindow());
    const GameFont font(game().workDir() + "/pics/fonts.dat");
    const Image vertical = loadSprite(game().workDir() + "/mice/vert.bmp");
    ASSERT_FALSE(vertical.empty());

    ASSERT_TRUE(waitForMenu(game(), font));
    ASSERT_TRUE(pointUntil(game(), buttonCornerX(font, MenuButton::NewGame),
                           buttonCornerY(font, MenuButton::NewGame), [&](const Image& image) {
                               return showsButton(image, font, MenuButton::NewGame, true);
                           }));
    ASSERT_TRUE(game().pressButton(1, kShortClickMs));
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return showsStatus(image, font, {3, 0, 0, 1, -1});
    })) << "a 10 ms click on New Game starts no game";

    // Aimed at the middle of the grid; the click lands in the pointer picture's middle.
    const int aimX = 330 - kPointerPx / 2, aimY = 240 - kPointerPx / 2;
    ASSERT_TRUE(pointUntil(game(), aimX, aimY, [&](const Image& image) {
        const std::optional<Point> at = locateSprite(image, vertical);
        return at && std::abs(at->x - aimX) <= 12 && std::abs(at->y - aimY) <= 12;
    }));
    const ScreenPlayer reader(game(), font);
    ASSERT_TRUE(game().pressButton(1, kShortClickMs));
    // A wall grows; or a ball met it at once and the level took a life for it.
    EXPECT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return !reader.readPlayfield(image).growing().empty() ||
               showsText(image, font, 1, 1, "Lives: 2", kGrey, kBackground);
    })) << "a 10 ms click in the level starts no wall";
}

INSTANTIATE_TEST_SUITE_P(Scales, ShortClickTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Scale" + std::to_string(info.param);
                         });

}  // namespace
