/*
 * Drives a Mouse through the library's global mouse state and reads back the queued press events
 * and the direction. update() turns newly pressed buttons into events, press() feeds an event in
 * directly, swallow() takes a press without queueing it, and getEvent() hands the events out in
 * order. The global state outlives a test, so the fixture sets it to zero before building a new
 * Mouse.
 */
#include "draw/mouse.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Without a mouse driver the library leaves its state alone, so the tests set it.
class MouseTest : public testing::Test {
protected:
    void SetUp() override {
        mouse_b = 0;
        mouse_x = 0;
        mouse_y = 0;
        testing::internal::CaptureStdout();  // the pointer pictures are not in the test folder
        mouse = std::make_unique<Mouse>();
        // Ends the capture begun above. The test library allows one capture of stdout at a time,
        // so the next SetUp would abort if this one were still open.
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        mouse_b = 0;
        // A library global that SetUp does not clear; a picture left here would shift the click
        // points of the next test.
        mouse_sprite = nullptr;
    }

    // Empties the queue, oldest event first, and keeps the buttons without their points.
    std::vector<int> drain() {
        std::vector<int> events;
        for (PointerEvent e = mouse->getEvent(); e.button != Mouse::kNoEvent;
             e = mouse->getEvent())
            events.push_back(e.button);
        return events;
    }

    std::unique_ptr<Mouse> mouse;
};

struct ButtonCase {
    const char* name;
    std::vector<int> buttons;  // mouse_b at successive calls of update()
    std::vector<int> events;
    int dir;
};

// In these rows every event comes from the first call or from one that follows a call with no
// button down. For {1, 3, 1, 0, 2} the first 1 gives an event, 3 and 1 come while a button is
// held, 0 lets go, and 2 gives the second event and turns the direction from 1 to 2.
const ButtonCase kButtonCases[] = {
    {"held left gives one event", {1, 1, 1, 1}, {1}, 1},
    {"right while left held is ignored", {1, 3, 1, 0, 2}, {1, 2}, 2},
    {"two right presses flip back", {2, 0, 2, 0}, {2, 2}, 1},
    {"both at once give only left", {3, 3, 0}, {1}, 1},
    {"middle alone queues nothing", {4, 4, 0}, {}, 1},
    {"middle keeps held set", {1, 4, 1, 0, 1}, {1, 1}, 1},
    {"release between presses", {1, 0, 1, 0, 2, 2, 0, 1}, {1, 1, 2, 1}, 2},
    {"no buttons", {0, 0}, {}, 1},
};

TEST_F(MouseTest, TurnsPressesIntoEventsAndFlipsTheDirection) {
    for (const auto& c : kButtonCases) {
        // The fixture has run this once already; running it again for each row gives a new Mouse,
        // so no held button, queued event or direction carries over.
        SetUp();
        for (int b : c.buttons) {
            mouse_b = b;
            mouse->update();
        }
        EXPECT_EQ(drain(), c.events) << c.name;
        EXPECT_EQ(mouse->getDir(), c.dir) << c.name;
    }
}

TEST_F(MouseTest, EmptyQueueGivesNoEvent) {
    // Asked twice, because taking from an empty queue must leave it empty.
    EXPECT_EQ(mouse->getEvent().button, Mouse::kNoEvent);
    EXPECT_EQ(mouse->getEvent().button, Mouse::kNoEvent);
    EXPECT_EQ(mouse->getDir(), Mouse::kVertical);
}

TEST_F(MouseTest, FedPressesKeepTheirPointsInOrderAndRightFlipsAtOnce) {
    mouse->press({Mouse::kLeftPress, 10, 20});
    mouse->press({Mouse::kRightPress, 30, 40});
    EXPECT_EQ(mouse->getDir(), Mouse::kHorizontal) << "before the event is taken";
    mouse->press({7, 50, 60});  // no such button
    mouse_x = 300;              // where the pointer is later does not matter
    const PointerEvent first = mouse->getEvent();
    const PointerEvent second = mouse->getEvent();
    EXPECT_EQ((std::vector<int>{first.button, first.x, first.y}), (std::vector<int>{1, 10, 20}));
    EXPECT_EQ((std::vector<int>{second.button, second.x, second.y}),
              (std::vector<int>{2, 30, 40}));
    EXPECT_EQ(mouse->getEvent().button, Mouse::kNoEvent);
}

TEST_F(MouseTest, SwallowedPressesQueueNothingAndStayHeld) {
    // buttons at successive calls, and whether each call swallows (else updates)
    const std::pair<int, bool> calls[] = {{2, true}, {2, false}, {0, false}, {1, true},
                                          {1, false}, {0, true},  {1, false}};
    // Swallowing 2 marks it as held, so the update that still sees 2 queues nothing. After the
    // release the same happens with 1. Swallowing 0 returns 0 and counts as letting go, which
    // makes the final 1 a new press.
    std::vector<int> swallowed;
    for (const auto& [buttons, swallow] : calls) {
        mouse_b = buttons;
        if (swallow)
            swallowed.push_back(mouse->swallow());
        else
            mouse->update();
    }
    EXPECT_EQ(swallowed, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(mouse->getDir(), Mouse::kVertical) << "a swallowed right press turns nothing";
    EXPECT_EQ(drain(), (std::vector<int>{1})) << "only the press after the release counts";
}

TEST_F(MouseTest, LibraryPressesAreMadeAtThePointerOfTheirMoment) {
    mouse_x = 100;
    mouse_y = 200;
    mouse_b = 1;
    mouse->update();
    mouse_b = 0;
    mouse->update();
    // Moved after the press but before the event is taken, so a point read too late would show 5.
    mouse_x = 5;
    const PointerEvent e = mouse->getEvent();
    EXPECT_EQ((std::vector<int>{e.button, e.x, e.y}), (std::vector<int>{1, 100, 200}));
}

TEST_F(MouseTest, ClickPointIsTheMiddleOfThePointerPicture) {
    mouse_x = 100;
    mouse_y = 200;
    EXPECT_EQ(mouse->getX(), 100) << "no pointer picture yet";
    BITMAP* even = create_bitmap(32, 32);
    BITMAP* odd = create_bitmap(31, 33);
    mouse_sprite = even;
    // Half the picture's size is added, rounded down: 100 + 32 / 2 = 116, while the odd picture
    // gives 100 + 31 / 2 = 115 and 200 + 33 / 2 = 216.
    EXPECT_EQ(mouse->getX(), 116);
    EXPECT_EQ(mouse->getY(), 216);
    mouse_sprite = odd;
    EXPECT_EQ(mouse->getX(), 115);
    EXPECT_EQ(mouse->getY(), 216);
    mouse_sprite = nullptr;
    destroy_bitmap(even);
    destroy_bitmap(odd);
}

}  // namespace
