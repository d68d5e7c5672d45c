/*
 * Drives the input hooks and the queue behind them. The fixture's helpers set the library's
 * globals and call its hooks directly; the tests then read keys, presses and a close request
 * through nextInput, with window positions already turned into frame points. The later tests use
 * InputQueue alone: button changes go in through record and come out as presses through take, on
 * one thread and then on two. The hooks' state belongs to the process, so the fixture empties it
 * before a test begins.
 */
#include "platform/inputsource.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "draw/layout.h"
#include "platform/window.h"

namespace {

// The hooks are called here as the library's input thread calls them.
class InputSourceTest : public testing::Test {
protected:
    void SetUp() override {
        // A static initialiser runs once in a process, so the hooks are installed for the first
        // fixture test and stay for the later ones.
        static const bool installed = (installInput(), true);
        (void)installed;
        // Queued events and the count of F11 switches are kept apart, so both have to be emptied.
        dropInputs();
        takeFullScreenToggles();
    }
    void TearDown() override {
        // Back to scale 1, the frame freed while the library still runs.
        endPresentation();
        mouse_b = mouse_x = mouse_y = 0;
    }
    // One whole keystroke: key down, character, key up. The character hook may write to the
    // scancode through its pointer, so it gets a copy and the release still names the right key.
    static void type(int scancode, int character) {
        keyboard_lowlevel_callback(scancode);
        int code = scancode;
        keyboard_ucallback(character, &code);
        keyboard_lowlevel_callback(scancode | 0x80);
    }
    // The hook is passed nothing but flags, so position and buttons must be in the globals before
    // the call. The second call, with no button down, ends the press; without it the next one
    // could pass for the same press still held.
    static void pressAt(int flags, int buttons, int x, int y) {
        mouse_x = x;
        mouse_y = y;
        mouse_b = buttons;
        mouse_callback(flags);
        mouse_b = 0;
        mouse_callback(MOUSE_FLAG_LEFT_UP | MOUSE_FLAG_RIGHT_UP);
    }
    // Empties the queue and flattens an event to kind, scancode, character, button, x and y, so
    // that a whole sequence compares in one step.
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
    // Window x is 312 here, and (312 - 10) / 3 rounds down to 100: the last of the three window
    // columns that show frame column 100.
    pressAt(MOUSE_FLAG_LEFT_DOWN, 1, 10 + 3 * 100 + 2, 4 + 3 * 50);
    type(KEY_ENTER, '\r');
    pressAt(MOUSE_FLAG_RIGHT_DOWN, 2, 10, 4);
    EXPECT_EQ(drain(), (std::vector<std::vector<int>>{{kKey, KEY_A, 'a', 0, 0, 0},
                                                      {kPress, 0, 0, 1, 100, 50},
                                                      {kKey, KEY_ENTER, '\r', 0, 0, 0},
                                                      {kPress, 0, 0, 2, 0, 0}}));
    // Called by hand to see what type() leaves unchecked: the return value and the scancode
    // written back.
    int scancode = KEY_B;
    EXPECT_EQ(keyboard_ucallback('b', &scancode), 0) << "nothing for the library's buffer";
    EXPECT_EQ(scancode, 0);
    dropInputs();
    EXPECT_TRUE(drain().empty()) << "dropped";
}

// A press keeps the frame point it had when it came, though the frame moves (full
// screen) before a screen reads it.
TEST_F(InputSourceTest, APressKeepsTheFramePointOfItsMoment) {
    // Under this layout (200, 100) is frame point (100, 50). Worked out only on reading, under the
    // next layout, the same press would give (13, 33).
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
    // One switch from the full keystroke and one from the key held down; taking the count also
    // resets it.
    EXPECT_EQ(takeFullScreenToggles(), 2);
    EXPECT_EQ(takeFullScreenToggles(), 0);
    EXPECT_TRUE(drain().empty());
}

// In a child process of its own: a close asked never resets.
TEST_F(InputSourceTest, CloseComesFirstOnceAndStays) {
    // The close is asked for after the key but must come out before it. The second drain must find
    // nothing although closeRequested() still holds. The child reports only through its exit code.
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

// The queue behind the hooks, alone.

constexpr int L = InputQueue::kLeftBit;
constexpr int R = InputQueue::kRightBit;
// A button that makes no press of its own but still counts when the queue decides whether
// everything is up.
constexpr int M = 4;

// One change of the buttons as the library reports it.
struct Change {
    // Both are bit masks: the buttons that went down in this change, and those held once it is
    // over.
    int wentDown;
    int downNow;
    int x, y;
};

std::vector<std::vector<int>> takeAll(InputQueue& ring) {
    std::vector<std::vector<int>> taken;
    for (InputEvent p; ring.take(&p);) taken.push_back({p.button, p.x, p.y});
    return taken;
}

struct RingCase {
    const char* name;
    std::vector<Change> changes;
    std::vector<std::vector<int>> presses;  // button, x, y
};

// Once a press has begun, the next one needs every button up first, the middle one included. In
// the longest middle case, left goes up and down again at (2, 2) while the middle stays held, so
// nothing comes of it; only after a change with no button down does (3, 3) count.
const RingCase kRingCases[] = {
    {"press and release within a tick is one press", {{L, L, 5, 6}, {0, 0, 5, 6}}, {{1, 5, 6}}},
    {"held while the pointer moves is one press",
     {{L, L, 5, 6}, {0, L, 7, 8}, {0, L, 9, 9}, {0, 0, 9, 9}},
     {{1, 5, 6}}},
    {"order and places kept",
     {{L, L, 1, 1}, {0, 0, 1, 1}, {R, R, 2, 2}, {0, 0, 2, 2}, {L, L, 3, 3}},
     {{1, 1, 1}, {2, 2, 2}, {1, 3, 3}}},
    {"right while left held is no press", {{L, L, 1, 1}, {R, L | R, 2, 2}}, {{1, 1, 1}}},
    {"both at once give left", {{L | R, L | R, 4, 4}}, {{1, 4, 4}}},
    {"middle alone is no press", {{M, M, 1, 1}, {0, 0, 1, 1}}, {}},
    {"left while only the middle is held counts", {{M, M, 1, 1}, {L, L | M, 2, 2}}, {{1, 2, 2}}},
    {"the middle keeps a press held until every button is up",
     {{L, L, 1, 1}, {M, L | M, 1, 1}, {0, M, 1, 1}, {L, L | M, 2, 2}, {0, M, 2, 2}, {0, 0, 2, 2},
      {L, L, 3, 3}},
     {{1, 1, 1}, {1, 3, 3}}},
    {"after every button is up again, a press counts",
     {{L, L, 1, 1}, {R, L | R, 2, 2}, {0, R, 2, 2}, {0, 0, 2, 2}, {R, R, 3, 3}},
     {{1, 1, 1}, {2, 3, 3}}},
};

TEST(InputQueue, TurnsButtonChangesIntoPressesInOrder) {
    for (const RingCase& c : kRingCases) {
        InputQueue ring;
        // A change that makes no press is still recorded with success; a false result is kept for
        // a full queue. The queue is new for each case because what is held carries over between
        // changes.
        for (const Change& ch : c.changes) EXPECT_TRUE(ring.record(ch.wentDown, ch.downNow, ch.x, ch.y));
        EXPECT_EQ(takeAll(ring), c.presses) << c.name;
        InputEvent p;
        EXPECT_FALSE(ring.take(&p)) << c.name << ": nothing comes twice";
    }
}

TEST(InputQueue, AFullRingDropsTheNewestAndTakesMoreOnceRead) {
    InputQueue ring;
    const int capacity = static_cast<int>(InputQueue::kCapacity);
    // No release comes between these: when the buttons held are just those that went down, none
    // was held before, so each change is a press of its own.
    for (int i = 0; i < capacity; ++i) EXPECT_TRUE(ring.record(L, L, i, 0)) << i;
    EXPECT_FALSE(ring.record(L, L, 99, 0)) << "full";
    InputEvent p;
    ASSERT_TRUE(ring.take(&p));
    EXPECT_EQ(p.x, 0);
    EXPECT_TRUE(ring.record(R, R, 100, 0)) << "room again after one was read";
    const auto rest = takeAll(ring);
    ASSERT_EQ(rest.size(), InputQueue::kCapacity);
    // Press 0 was taken above, so the rest begins with 1; the refused 99 has left no gap before
    // 100.
    for (int i = 1; i < capacity; ++i) EXPECT_EQ(rest[i - 1][1], i);
    EXPECT_EQ(rest.back(), (std::vector<int>{2, 100, 0}));
}

TEST(InputQueue, ClearDropsWhatIsQueuedAndKeepsWhatComesLater) {
    InputQueue ring;
    // Past the counters' first laps too.
    for (int lap = 0; lap < 5; ++lap) {
        // The lap goes in as y, so a press left over from an earlier lap would show.
        for (int i = 0; i < 10; ++i) ring.record(L, L, i, lap);
        ring.clear();
        ring.record(R, R, 7, lap);
        EXPECT_EQ(takeAll(ring), (std::vector<std::vector<int>>{{2, 7, lap}})) << lap;
    }
}

// The library's input thread records while the main thread takes: every press comes
// once, in order, none lost while the reader keeps up.
TEST(InputQueue, OneWriterAndOneReaderInTwoThreadsAgree) {
    InputQueue ring;
    constexpr int kPresses = 200000;
    std::thread writer([&] {
        // When the queue is full, record refuses and the writer offers the same press again, so a
        // refusal loses nothing.
        for (int i = 0; i < kPresses; ++i)
            while (!ring.record(L, L, i, -i)) std::this_thread::yield();
    });
    int expected = 0;
    bool inOrder = true;
    while (expected < kPresses) {
        InputEvent p;
        if (!ring.take(&p)) {
            std::this_thread::yield();
            continue;
        }
        // y is the negated x, so coordinates mixed from two presses are caught as well as a wrong
        // order. A mismatch is remembered and reading goes on, which keeps the writer from waiting
        // on a full queue.
        inOrder = inOrder && p.x == expected && p.y == -expected && p.button == InputEvent::kLeft;
        ++expected;
    }
    writer.join();
    EXPECT_TRUE(inOrder);
    InputEvent p;
    EXPECT_FALSE(ring.take(&p));
}

}  // namespace
