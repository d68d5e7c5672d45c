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
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        mouse_b = 0;
        mouse_sprite = nullptr;
    }

    std::vector<int> drain() {
        std::vector<int> events;
        for (int e = mouse->getEvent(); e != Mouse::kNoEvent; e = mouse->getEvent())
            events.push_back(e);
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
    EXPECT_EQ(mouse->getEvent(), Mouse::kNoEvent);
    EXPECT_EQ(mouse->getEvent(), Mouse::kNoEvent);
    EXPECT_EQ(mouse->getDir(), Mouse::kVertical);
}

TEST_F(MouseTest, ClickPointIsTheMiddleOfThePointerPicture) {
    mouse_x = 100;
    mouse_y = 200;
    EXPECT_EQ(mouse->getX(), 100) << "no pointer picture yet";
    BITMAP* even = create_bitmap(32, 32);
    BITMAP* odd = create_bitmap(31, 33);
    mouse_sprite = even;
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
