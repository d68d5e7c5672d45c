// A click made before the pointer ever moved over the window lands where it is made:
// the game starts under a resting pointer, which clicks New Game at once. The library
// puts its idea of the pointer in the window's middle whenever a window opens.
#include "harness/game_test.h"
#include "screens.h"

#include <memory>
#include <string>

namespace {

constexpr int kTries = 20;
// A point of the New Game caption, in frame pixels.
constexpr int kOnNewGameX = MenuLayout::kNewGameX + 4;
constexpr int kOnNewGameY = MenuLayout::kNewGameY + 4;

class FirstClickTest : public GameTest, public testing::WithParamInterface<bool> {
protected:
    GameOptions options(std::pair<int, int> pointerAt) {
        GameOptions o;
        o.windowManager = GetParam();
        o.pointerAt = pointerAt;
        return o;
    }
};

TEST_P(FirstClickTest, AClickBeforeAnyMoveLandsEveryTime) {
    // Where the window opens, the same each time on a screen of the same kind.
    ASSERT_TRUE(launch(options({0, 0})));
    ASSERT_TRUE(game().waitForWindow());
    const auto place = game().windowPlace();
    ASSERT_TRUE(place);
    const std::pair<int, int> onNewGame{place->x + kOnNewGameX, place->y + kOnNewGameY};

    // One X server for all tries, the game started anew on it each time.
    ASSERT_TRUE(launch(options(onNewGame)));
    for (int i = 0; i < kTries; ++i) {
        SCOPED_TRACE("try " + std::to_string(i + 1));
        std::string error;
        if (i > 0) {
            ASSERT_TRUE(game().restartGame(&error)) << error;
        }
        ASSERT_TRUE(game().waitForWindow());
        const auto now = game().windowPlace();
        ASSERT_TRUE(now && now->x == place->x && now->y == place->y) << "the window opened elsewhere";
        const GameFont font(game().workDir() + "/pics/fonts.dat");
        ASSERT_TRUE(waitForMenu(game(), font));
        ASSERT_TRUE(game().pressButton());
        ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
            return showsStatus(image, font, {3, 0, 0, 1, -1});
        })) << "the click on New Game was lost";
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, FirstClickTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Openbox") : std::string("None");
                         });

}  // namespace
