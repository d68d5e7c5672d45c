#include "platform/inputsource.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "draw/layout.h"
#include "platform/window.h"

namespace {

// The hooks are called here as the library's input thread calls them.
class InputSourceTest : public testing::Test {
protected:
    void SetUp() override {
        static const bool installed = (installInput(), true);
        (void)installed;
        dropInputs();
        takeFullScreenToggles();
    }
    void TearDown() override {
        // Back to scale 1, the frame freed while the library still runs.
        endPresentation();
        mouse_b = mouse_x = mouse_y = 0;
    }
    static void type(int scancode, int character) {
        keyboard_lowlevel_callback(scancode);
        int code = scancode;
        keyboard_ucallback(character, &code);
        keyboard_lowlevel_callback(scancode | 0x80);
    }
    static void pressAt(int flags, int buttons, int x, int y) {
        mouse_x = x;
        mouse_y = y;
        mouse_b = buttons;
        mouse_callback(flags);
        mouse_b = 0;
        mouse_callback(MOUSE_FLAG_LEFT_UP | MOUSE_FLAG_RIGHT_UP);
    }
    static std::vector<std::vector<int>> drain() {
        std::vector<std::vector<int>> events;
        for (InputEvent e; nextInput(&e);)
            events.push_back({static_cast<int>(e.kind), e.scancode, e.character, e.button, e.x, e.y});
        return events;
    }
};

constexpr int kKey = static_cast<int>(InputEvent::Kind::Key);
constexpr int kPress = static_cast<int>(InputEvent::Kind::Press);

TEST_F(InputSourceTest, KeysAndPressesComeInOrderWithCharactersAndFramePoints) {
    setFrameLayout({3, 10, 4}, kScreenWidthPx, kScreenHeightPx);
    type(KEY_A, 'a');
    pressAt(MOUSE_FLAG_LEFT_DOWN, 1, 10 + 3 * 100 + 2, 4 + 3 * 50);
    type(KEY_ENTER, '\r');
    pressAt(MOUSE_FLAG_RIGHT_DOWN, 2, 10, 4);
    EXPECT_EQ(drain(), (std::vector<std::vector<int>>{{kKey, KEY_A, 'a', 0, 0, 0},
                                                      {kPress, 0, 0, 1, 100, 50},
                                                      {kKey, KEY_ENTER, '\r', 0, 0, 0},
                                                      {kPress, 0, 0, 2, 0, 0}}));
    int scancode = KEY_B;
    EXPECT_EQ(keyboard_ucallback('b', &scancode), 0) << "nothing for the library's buffer";
    EXPECT_EQ(scancode, 0);
    dropInputs();
    EXPECT_TRUE(drain().empty()) << "dropped";
}

// A press keeps the frame point it had when it came, though the frame moves (full
// screen) before a screen reads it.
TEST_F(InputSourceTest, APressKeepsTheFramePointOfItsMoment) {
    setFrameLayout({2, 0, 0}, kScreenWidthPx, kScreenHeightPx);
    pressAt(MOUSE_FLAG_LEFT_DOWN, 1, 200, 100);
    setFrameLayout({3, 160, 0}, kScreenWidthPx, kScreenHeightPx);
    pressAt(MOUSE_FLAG_LEFT_DOWN, 1, 160 + 3 * 100, 3 * 50);
    EXPECT_EQ(drain(), (std::vector<std::vector<int>>{{kPress, 0, 0, 1, 100, 50},
                                                      {kPress, 0, 0, 1, 100, 50}}));
}

TEST_F(InputSourceTest, F11SwitchesOncePerPressAndNeverReachesAScreen) {
    type(KEY_F11, 0);
    // Held down, the key repeats without a release: still one switch.
    keyboard_lowlevel_callback(KEY_F11);
    keyboard_lowlevel_callback(KEY_F11);
    int code = KEY_F11;
    keyboard_ucallback(0, &code);
    keyboard_lowlevel_callback(KEY_F11 | 0x80);
    EXPECT_EQ(takeFullScreenToggles(), 2);
    EXPECT_EQ(takeFullScreenToggles(), 0);
    EXPECT_TRUE(drain().empty());
}

// In a child process of its own: a close asked never resets.
TEST_F(InputSourceTest, CloseComesFirstOnceAndStays) {
    EXPECT_EXIT(
        {
            type(KEY_A, 'a');
            requestClose();
            const auto events = drain();
            const bool ok = events.size() == 2 &&
                            events[0][0] == static_cast<int>(InputEvent::Kind::Close) &&
                            events[1][1] == KEY_A && closeRequested() && drain().empty();
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
