// Pausing a level: by P, and by itself when the window loses the keyboard focus.
#include "harness/game_test.h"
#include "harness/wait.h"
#include "screen_player.h"
#include "screens.h"

#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

class PauseTest : public GameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(launch());
        ASSERT_TRUE(game().waitForWindow());
        font_ = std::make_unique<GameFont>(game().workDir() + "/pics/fonts.dat");
        player_ = std::make_unique<ScreenPlayer>(game(), *font_);
        ASSERT_TRUE(waitForMenu(game(), *font_));
        ASSERT_TRUE(clickMenuButton(game(), *font_, MenuButton::NewGame));
        ASSERT_TRUE(player_->waitForLevel(1, GameHarness::kTimeoutMs));
        player_->park();
    }
    std::optional<StatusLine> status(const Image& image) {
        return readStatus(image, player_->screenText());
    }
    // The still picture: two captures 300 ms apart the same. Nothing when none comes.
    std::optional<Image> stillPicture() {
        Image before = game().capture();
        std::optional<Image> still;
        waitFor(
            [&] {
                std::this_thread::sleep_for(300ms);
                Image now = game().capture();
                if (!now.empty() && now.pixels == before.pixels) still = now;
                before = std::move(now);
                return still.has_value();
            },
            5000ms);
        return still;
    }
    // Pauses hold the clock and the balls a second long; going on, the clock counts on
    // from where it stood.
    void expectHeldThenGoesOn(const std::function<bool()>& goOn) {
        const std::optional<Image> paused = stillPicture();
        ASSERT_TRUE(paused) << "the level does not stand still";
        const std::optional<StatusLine> held = status(*paused);
        ASSERT_TRUE(held) << "no status line while paused";
        std::this_thread::sleep_for(1000ms);  // the interval the pause must hold over
        const Image later = game().capture();
        // The same pixels: the same balls, dimmed, and the same clock.
        EXPECT_TRUE(later.pixels == paused->pixels) << "the paused picture changed in a second";

        ASSERT_TRUE(goOn());
        // The clock shows the held seconds, then one less: it never jumps.
        std::optional<long> next;
        ASSERT_TRUE(waitFor(
            [&] {
                const std::optional<StatusLine> now = status(game().capture());
                if (now && now->seconds != held->seconds) next = now->seconds;
                return next.has_value();
            },
            5000ms))
            << "the clock does not go on";
        EXPECT_EQ(*next, held->seconds - 1);
    }

    std::unique_ptr<GameFont> font_;
    std::unique_ptr<ScreenPlayer> player_;
};

TEST_F(PauseTest, PHoldsTheLevelAndPAgainGoesOn) {
    ASSERT_TRUE(game().pressKey(XK_p));
    expectHeldThenGoesOn([&] { return game().pressKey(XK_p); });
    // A second pause, ended by a click that starts no wall.
    ASSERT_TRUE(game().pressKey(XK_p));
    expectHeldThenGoesOn([&] { return game().clickAt(300, 240); });
    // A wall from the middle would still grow, or have filled, a second after the click.
    const Image after = game().capture();
    EXPECT_TRUE(player_->readPlayfield(after).growing().empty() && status(after)->percent == 0)
        << "the click that ended the pause started a wall";
}

TEST_F(PauseTest, LosingTheFocusPausesAndEscapeStillEnds) {
    ASSERT_TRUE(game().focusElsewhere());
    expectHeldThenGoesOn([&] { return game().clickAt(620, 300); });
    ASSERT_TRUE(game().focusBack());
    ASSERT_TRUE(game().pressKey(XK_p));
    ASSERT_TRUE(stillPicture());
    ASSERT_TRUE(game().pressKey(XK_Escape));
    EXPECT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return showsNameEntry(image, *font_, 0, "");
    })) << "Escape does not end a paused game";
}

}  // namespace
