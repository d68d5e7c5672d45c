/*
 * Checks how button presses become queued pointer events, where they land and which wall direction
 * the pointer shows. Most tests use a hand-moved pointer in place of a window's: Buttons turns
 * button states into presses through an InputQueue, the Mouse queues them, and getEvent hands them
 * out oldest first. The last test instead builds a Mouse on prepared picture files and looks at
 * the pictures it ends up with. Direction 1 is vertical, the starting one, and 2 is horizontal.
 */
#include "playfield/mouse.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/inputsource.h"
#include "scores/file_helpers.h"

namespace {

// A window's pointer the test moves and dresses by hand.
class TestPointer : public PointerPort {
public:
    int x = 0;
    int y = 0;
    // Not owned: whoever shows a bitmap must keep it alive while it is set here. While it is null
    // both sizes are 0, so the click point is the pointer position itself.
    BITMAP* picture = nullptr;
    int frameX() const override { return x; }
    int frameY() const override { return y; }
    int pictureWidth() const override { return picture ? picture->w : 0; }
    int pictureHeight() const override { return picture ? picture->h : 0; }
    void showPicture(BITMAP* shown) override { picture = shown; }
    BITMAP* shownPicture() const override { return picture; }
};

// The buttons as the library reports them, one state after another, through the input
// queue's press rule into the Mouse at the pointer of that moment.
class Buttons {
public:
    Buttons(Mouse& mouse, TestPointer& pointer) : mouse(mouse), pointer(pointer) {}
    void set(int buttons) {
        // Only bits that were up before count as pressed: going from 1 to 3 reports 2, and
        // repeating 1 reports nothing. The full state goes along too, so that releases are seen.
        queue.record(buttons & ~down, buttons, pointer.x, pointer.y);
        down = buttons;
        // Emptied on each change, so the Mouse has the press before the test moves the pointer
        // again.
        for (InputEvent e; queue.take(&e);) mouse.pressAt(e.button, e.x, e.y);
    }

private:
    Mouse& mouse;
    TestPointer& pointer;
    InputQueue queue;
    int down = 0;
};

// Gives each test a fresh Mouse on a pointer at (0, 0) without a picture.
class MouseTest : public testing::Test {
protected:
    void SetUp() override {
        // Reset in place, because the Mouse is given this object's address.
        pointer = TestPointer();
        testing::internal::CaptureStdout();  // the pointer pictures are not in the test folder
        mouse = std::make_unique<Mouse>("mice", &pointer);
        testing::internal::GetCapturedStdout();
        // Drops any picture shown during construction, which would shift click points by half its
        // size.
        pointer.picture = nullptr;
        // Made after the Mouse, since it keeps a reference to it; a repeated SetUp must replace
        // both.
        buttons = std::make_unique<Buttons>(*mouse, pointer);
    }

    // Takes events until the queue is empty and keeps only the buttons, so points have to be
    // checked separately.
    std::vector<int> drain() {
        std::vector<int> events;
        for (PointerEvent e = mouse->getEvent(); e.button != Mouse::kNoEvent;
             e = mouse->getEvent())
            events.push_back(e.button);
        return events;
    }

    // Declared in order of dependence: destruction runs backwards, so the pointer outlives the
    // Mouse that uses it.
    TestPointer pointer;
    std::unique_ptr<Mouse> mouse;
    std::unique_ptr<Buttons> buttons;
};

struct ButtonCase {
    const char* name;
    std::vector<int> buttons;  // the library's button bits, one change after another
    std::vector<int> events;
    int dir;
};

// Once left or right has counted, further presses are ignored until every button is up. In 1, 4,
// 1, 0, 1 the second left comes while middle has kept the state from reaching 0, so only the first
// and last count. Middle alone does not block: in 4, 5 the left press counts.
const ButtonCase kButtonCases[] = {
    {"held left gives one event", {1, 1, 1, 1}, {1}, 1},
    {"right while left held is ignored", {1, 3, 1, 0, 2}, {1, 2}, 2},
    {"two right presses flip back", {2, 0, 2, 0}, {2, 2}, 1},
    {"both at once give only left", {3, 3, 0}, {1}, 1},
    {"middle alone queues nothing", {4, 4, 0}, {}, 1},
    {"left while only the middle is held counts", {4, 5, 1, 0, 1}, {1, 1}, 1},
    {"middle keeps held set", {1, 4, 1, 0, 1}, {1, 1}, 1},
    {"release between presses", {1, 0, 1, 0, 2, 2, 0, 1}, {1, 1, 2, 1}, 2},
    {"no buttons", {0, 0}, {}, 1},
};

TEST_F(MouseTest, TurnsPressesIntoEventsAndFlipsTheDirection) {
    for (const auto& c : kButtonCases) {
        // Run again for each row, so held buttons, queued events and direction do not carry over.
        SetUp();
        for (int b : c.buttons) buttons->set(b);
        EXPECT_EQ(drain(), c.events) << c.name;
        EXPECT_EQ(mouse->getDir(), c.dir) << c.name;
    }
}

// Asking an empty queue is harmless and repeatable, and leaves the direction alone.
TEST_F(MouseTest, EmptyQueueGivesNoEvent) {
    EXPECT_EQ(mouse->getEvent().button, Mouse::kNoEvent);
    EXPECT_EQ(mouse->getEvent().button, Mouse::kNoEvent);
    EXPECT_EQ(mouse->getDir(), Mouse::kVertical);
}

// press takes the point as final, whereas pressAt takes a pointer position and adds half the
// picture. The direction changes when the right press is queued, not when its event is read, and
// an unknown button adds no event.
TEST_F(MouseTest, FedPressesKeepTheirPointsInOrderAndRightFlipsAtOnce) {
    mouse->press({Mouse::kLeftPress, 10, 20});
    mouse->press({Mouse::kRightPress, 30, 40});
    EXPECT_EQ(mouse->getDir(), Mouse::kHorizontal) << "before the event is taken";
    mouse->press({7, 50, 60});  // no such button
    pointer.x = 300;            // where the pointer is later does not matter
    const PointerEvent first = mouse->getEvent();
    const PointerEvent second = mouse->getEvent();
    EXPECT_EQ((std::vector<int>{first.button, first.x, first.y}), (std::vector<int>{1, 10, 20}));
    EXPECT_EQ((std::vector<int>{second.button, second.x, second.y}),
              (std::vector<int>{2, 30, 40}));
    EXPECT_EQ(mouse->getEvent().button, Mouse::kNoEvent);
}

TEST_F(MouseTest, LibraryPressesAreMadeAtThePointerOfTheirMoment) {
    pointer.x = 100;
    pointer.y = 200;
    buttons->set(1);
    buttons->set(0);
    pointer.x = 5;
    const PointerEvent e = mouse->getEvent();
    EXPECT_EQ((std::vector<int>{e.button, e.x, e.y}), (std::vector<int>{1, 100, 200}));
}

// Half the picture's size is added with integer division: 100 + 32 / 2 = 116, 100 + 31 / 2 = 115,
// and 200 + 33 / 2 = 216.
TEST_F(MouseTest, ClickPointIsTheMiddleOfThePointerPicture) {
    pointer.x = 100;
    pointer.y = 200;
    EXPECT_EQ(mouse->getX(), 100) << "no pointer picture yet";
    BITMAP* even = create_bitmap(32, 32);
    BITMAP* odd = create_bitmap(31, 33);
    pointer.picture = even;
    EXPECT_EQ(mouse->getX(), 116);
    EXPECT_EQ(mouse->getY(), 216);
    mouse->pressAt(Mouse::kLeftPress, 100, 200);
    EXPECT_EQ(mouse->getEvent().x, 116) << "a press lands where getX() says";
    pointer.picture = odd;
    EXPECT_EQ(mouse->getX(), 115);
    EXPECT_EQ(mouse->getY(), 216);
    // Cleared before the bitmaps are destroyed, so the pointer is not left holding a freed one.
    pointer.picture = nullptr;
    destroy_bitmap(even);
    destroy_bitmap(odd);
}

// Pointer pictures that are missing, broken, lying or far too large give way to the
// game's own 32 by 32 arrows, whose middle (where clicks land) is on the arrow.
TEST_F(MouseTest, UnusablePointerPicturesGiveTheDrawnArrows) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;  // given the path of vert.bmp
    };
    // Returns a maker that writes a readable 24-bit picture of the given size, so size is the only
    // ground for refusing it.
    const auto saved = [](int w, int h) {
        return [w, h](const std::string& p) {
            BITMAP* b = create_bitmap_ex(24, w, h);
            clear_to_color(b, makecol24(0, 255, 0));
            save_bitmap(p.c_str(), b, nullptr);
            destroy_bitmap(b);
        };
    };
    // The named pipe has no writer, so opening it for plain reading would block and hang the test
    // rather than fail it.
    const Case cases[] = {
        {"missing", [](const std::string&) {}},
        {"not a picture", [](const std::string& p) { writeFile(p, "BM garbage"); }},
        {"named pipe", [](const std::string& p) { mkfifo(p.c_str(), 0644); }},
        {"lying header",
         [](const std::string& p) {
             std::string b = "BM" + std::string(12, '\0') + "\x28" + std::string(3, '\0');
             // The explicit length 8 is needed because the literal contains zero bytes, at the
             // first of which a plain conversion would stop. The whole file is 162 bytes.
             b += std::string("\x20\x4E\0\0\x20\x4E\0\0", 8) + std::string(136, '\0');
             writeFile(p, b);
         }},
        {"too large", saved(200, 150)},
    };
    // With a null buffer getcwd allocates the path itself, hence the free at the end.
    char* before = getcwd(nullptr, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        mkdir((dir / "mice").c_str(), 0755);
        c.make(dir / "mice/vert.bmp");
        // The second picture is unusable in every case, so both directions must fall back and two
        // lines are printed.
        saved(200, 150)(dir / "mice/hori.bmp");
        // The Mouse looks for its pictures relative to the working directory, which is put back
        // before the temporary folder goes away.
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        testing::internal::CaptureStdout();
        Mouse drawn;
        const std::string lines = testing::internal::GetCapturedStdout();
        ASSERT_EQ(chdir(before), 0);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
        // Two passes see both arrows, as the right press at the end of each turns the pointer.
        for (int flip = 0; flip < 2; ++flip) {
            const Bitmap& pic = drawn.getPicture();
            ASSERT_EQ(pic.getWidth(), 32);
            ASSERT_EQ(pic.getHeight(), 32);
            BITMAP* b = pic.getBitmap();
            const int white = Bitmap::makeColor(255, 255, 255);
            // The four pixels around the centre; a click lands at 32 / 2 = 16.
            for (int x : {15, 16})
                for (int y : {15, 16}) EXPECT_EQ(getpixel(b, x, y), white) << "middle " << x;
            EXPECT_EQ(getpixel(b, 0, 0), Bitmap::kMaskColor);
            // The arrow runs along the wall direction: up-down first, then left-right.
            const bool vertical = drawn.getDir() == Mouse::kVertical;
            // The same two points with x and y swapped: one lies on the arrow's shaft, the other
            // beside it and transparent.
            EXPECT_EQ(getpixel(b, vertical ? 16 : 4, vertical ? 4 : 16), white);
            EXPECT_EQ(getpixel(b, vertical ? 4 : 16, vertical ? 16 : 4), Bitmap::kMaskColor);
            drawn.press({Mouse::kRightPress, 0, 0});
        }
    }
    std::free(before);
}

}  // namespace
