// The harness checked against a plain X window of the test's own, so that a failing
// game test points at the game and not at the harness.
#include "harness/image.h"
#include "harness/wait.h"
#include "harness/x_client.h"
#include "harness/xvfb.h"

// GoogleTest before Xlib, whose macros None and Bool would break its templates.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Smaller than the server's default 1024 by 768 screen, so that the window placed at (37, 21) lies
// wholly on it: it ends before column 677 and row 501.
constexpr int kWidthPx = 640;
constexpr int kHeightPx = 480;
constexpr std::chrono::milliseconds kTimeoutMs{10000};

const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};

// Scales each 8-bit channel to the width of its mask in the visual and shifts it into place, so
// the colours fit other depths too. With a red mask of 0xf800 the shift is 11 and the channel's
// top value 31: 255 * 31 / 255 = 31, placed as 0xf800. Each mask must have a bit set, or the
// search for its lowest one finds no end.
unsigned long pixelValue(const Visual* v, Rgb c) {
    auto place = [](unsigned long mask, unsigned value) {
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        return ((value * (mask >> shift) / 255) << shift) & mask;
    };
    return place(v->red_mask, c.r) | place(v->green_mask, c.g) | place(v->blue_mask, c.b);
}

// A file name of this test process alone: tests run in parallel.
std::string ownTempPath(const std::string& suffix) {
    return ::testing::TempDir() + "enclose_harness_" + std::to_string(getpid()) + suffix;
}

bool isInput(XEvent& e) {
    switch (e.type) {
        case ButtonPress:
        case ButtonRelease: return true;
        case KeyPress:
        // Index 0 is the key's keysym without Shift, so the key is judged by itself. A capital
        // letter brings press and release of Shift as well, which would upset the counts in
        // events().
        case KeyRelease: return !IsModifierKey(XLookupKeysym(&e.xkey, 0));
    }
    return false;
}

}  // namespace

// Gives each test its own server with one window, seen over two connections: client_ is the one
// being tested, display_ owns the window and receives its events. What client_ does is thus
// checked by what the server reports to somebody else.
class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(xvfb_.start(logPath_, &error)) << error;
        // Connected before the window is mapped, since client_ notes only windows mapped after
        // open().
        ASSERT_TRUE(client_.open(xvfb_.display(), &error)) << error;
        display_ = XOpenDisplay(xvfb_.display().c_str());
        ASSERT_NE(display_, nullptr);
        openWindow();
    }

    void TearDown() override {
        // GoogleTest calls this even when SetUp failed, so display_ may still be null. Closing
        // here comes before the members are destroyed, while the server still runs.
        if (display_) XCloseDisplay(display_);
        std::remove(logPath_.c_str());
    }

    // Left half red, right half green, a blue pixel in the bottom right corner.
    // Painted as the window's background, so the server redraws it by itself.
    void openWindow() {
        const int screen = DefaultScreen(display_);
        const Visual* visual = DefaultVisual(display_, screen);
        const Window root = RootWindow(display_, screen);
        // A background pixmap must have the window's depth, or the server refuses it with
        // BadMatch. The window takes the default depth from the root, so the pixmap does too.
        Pixmap picture = XCreatePixmap(display_, root, kWidthPx, kHeightPx,
                                       DefaultDepth(display_, screen));
        GC gc = XCreateGC(display_, picture, 0, nullptr);
        XSetForeground(display_, gc, pixelValue(visual, kRed));
        XFillRectangle(display_, picture, gc, 0, 0, kWidthPx / 2, kHeightPx);
        XSetForeground(display_, gc, pixelValue(visual, kGreen));
        XFillRectangle(display_, picture, gc, kWidthPx / 2, 0, kWidthPx / 2, kHeightPx);
        XSetForeground(display_, gc, pixelValue(visual, kBlue));
        XDrawPoint(display_, picture, gc, kWidthPx - 1, kHeightPx - 1);
        XFreeGC(display_, gc);

        // Away from the screen's corner, so window and screen coordinates differ.
        window_ = XCreateSimpleWindow(display_, root, 37, 21, kWidthPx, kHeightPx, 0, 0, 0);
        XSetWindowBackgroundPixmap(display_, window_, picture);
        // Frees only our id: the server keeps the picture as long as the window uses it as
        // background.
        XFreePixmap(display_, picture);
        XSelectInput(display_, window_,
                     ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask |
                         EnterWindowMask);
        XMapWindow(display_, window_);
        // Returns once the server has handled the requests above. client_ hears of the window over
        // its own connection, so the tests still wait for it.
        XSync(display_, False);
    }

    // Waits for `count` button and key events on the test's own window; Shift and
    // the other modifier keys are left out, pointer entries only counted.
    std::vector<XEvent> events(size_t count) {
        std::vector<XEvent> seen;
        // The result of the wait is not looked at: after a timeout the caller gets what has come
        // so far and must check the size. With a count of 0 the queue is emptied once, without
        // waiting for more.
        waitFor(
            [&] {
                // The round trip brings the events that the server has already sent into the local
                // queue, where XPending finds them.
                XSync(display_, False);
                while (XPending(display_)) {
                    XEvent e;
                    XNextEvent(display_, &e);
                    if (isInput(e)) seen.push_back(e);
                    entries_ += e.type == EnterNotify;
                }
                // The queue is emptied before this check, so more than count events can come back;
                // the tests ask for the exact number and so notice a surplus.
                return seen.size() >= count;
            },
            kTimeoutMs);
        return seen;
    }

    const std::string logPath_ = ownTempPath("_xvfb.log");
    // Declared before client_ and so destroyed after it: the client goes while its server still
    // runs.
    Xvfb xvfb_;
    XClient client_;
    Display* display_ = nullptr;
    Window window_ = 0;
    // Adds up over all calls of events(), so a test compares it with an earlier value.
    int entries_ = 0;
};

struct PixelCase {
    const char* name;
    int x, y;
    Rgb expected;
};

TEST_F(HarnessTest, FindsTheWindowAndReadsItsPixels) {
    WindowId found = 0;
    ASSERT_TRUE(waitFor([&] { return (found = client_.findTopLevel(kWidthPx, kHeightPx)) != 0; },
                        kTimeoutMs));
    EXPECT_EQ(found, window_);
    EXPECT_EQ(client_.findTopLevel(kWidthPx + 1, kHeightPx), 0u);
    const std::vector<WindowSize> mapped = client_.mappedTopLevels();
    // Only the server was started, no window manager, so no frame window adds to the count.
    ASSERT_EQ(mapped.size(), 1u);
    EXPECT_EQ(mapped[0].width, kWidthPx);
    EXPECT_EQ(mapped[0].height, kHeightPx);

    // The colours meet between columns 319 and 320, so a shift by one pixel shows; the single blue
    // pixel does the same for the far corner.
    const PixelCase cases[] = {
        {"top left", 0, 0, kRed},
        {"last red column", kWidthPx / 2 - 1, 240, kRed},
        {"first green column", kWidthPx / 2, 240, kGreen},
        {"bottom right", kWidthPx - 1, kHeightPx - 1, kBlue},
    };
    const Image image = client_.capture(found);
    ASSERT_EQ(image.width, kWidthPx);
    ASSERT_EQ(image.height, kHeightPx);
    for (const PixelCase& c : cases) {
        EXPECT_EQ(client_.pixel(found, c.x, c.y), c.expected) << c.name;
        EXPECT_EQ(image.at(c.x, c.y), c.expected) << c.name;
    }
    EXPECT_EQ(client_.pixel(found, kWidthPx, 0), std::nullopt);

    // Two states in turn: an unmapped window still exists but cannot be captured, a destroyed one
    // has an id that names nothing.
    XUnmapWindow(display_, window_);
    XSync(display_, False);
    EXPECT_FALSE(client_.isViewable(found));
    EXPECT_TRUE(client_.capture(found).empty());
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    EXPECT_EQ(client_.pixel(found, 0, 0), std::nullopt) << "a vanished window is no error";
}

TEST_F(HarnessTest, FocusBringsThePointerInFromOutside) {
    ASSERT_TRUE(waitFor([&] { return client_.isViewable(window_); }, kTimeoutMs));
    // Counts the entries made so far, such as one from the window appearing under the pointer, so
    // that they are not put down to focus().
    events(0);
    const int before = entries_;
    client_.focus(window_);
    events(0);
    // Exactly one more: a pointer that was already inside and merely moved to the middle would add
    // none.
    EXPECT_EQ(entries_, before + 1);
    Window focused;
    int revert;
    XGetInputFocus(display_, &focused, &revert);
    EXPECT_EQ(focused, window_);
    Window rootReturn, child;
    int rootX, rootY, x, y;
    unsigned int buttons;
    ASSERT_TRUE(XQueryPointer(display_, window_, &rootReturn, &child, &rootX, &rootY, &x, &y,
                              &buttons));
    EXPECT_EQ(x, kWidthPx / 2);
    EXPECT_EQ(y, kHeightPx / 2);
}

struct ClickCase {
    const char* name;
    int x, y, button;
};

// The window's origin is at (37, 21), so the point (123, 45) is (160, 66) on the screen; a mix-up
// of the two systems would show in the event's coordinates.
TEST_F(HarnessTest, ClicksArriveAtTheWindowPointHeldDown) {
    const ClickCase cases[] = {
        {"left", 123, 45, Button1},
        {"right", 600, 400, Button3},
        {"corner", 0, 0, Button1},
    };
    ASSERT_TRUE(waitFor([&] { return client_.isViewable(window_); }, kTimeoutMs));
    for (const ClickCase& c : cases) {
        client_.click(window_, c.x, c.y, c.button);
        const std::vector<XEvent> seen = events(2);
        ASSERT_EQ(seen.size(), 2u) << c.name;
        const XButtonEvent& down = seen[0].xbutton;
        const XButtonEvent& up = seen[1].xbutton;
        EXPECT_EQ(down.type, ButtonPress) << c.name;
        EXPECT_EQ(up.type, ButtonRelease) << c.name;
        EXPECT_EQ(down.button, static_cast<unsigned>(c.button)) << c.name;
        EXPECT_EQ(down.x, c.x) << c.name;
        EXPECT_EQ(down.y, c.y) << c.name;
        // The server's own time stamps in milliseconds; the hold is kHoldMs, 100, and 10 ms are
        // left as slack.
        EXPECT_GE(up.time - down.time, 90u) << c.name << ": held too briefly";
    }
}

struct KeyCase {
    const char* name;
    KeySym keysym;
    // What XLookupString makes of the press with its modifiers applied: Return gives a carriage
    // return, not a newline.
    const char* text;
};

TEST_F(HarnessTest, KeysArriveAtTheFocusedWindowHeldDown) {
    const KeyCase cases[] = {
        {"escape", XK_Escape, "\x1b"},
        {"small letter", XK_k, "k"},
        {"capital letter", XK_K, "K"},
        {"enter", XK_Return, "\r"},
    };
    ASSERT_TRUE(waitFor([&] { return client_.isViewable(window_); }, kTimeoutMs));
    client_.focus(window_);
    for (const KeyCase& c : cases) {
        ASSERT_TRUE(client_.pressKey(c.keysym)) << c.name;
        std::vector<XEvent> seen = events(2);
        ASSERT_EQ(seen.size(), 2u) << c.name;
        EXPECT_EQ(seen[0].type, KeyPress) << c.name;
        EXPECT_EQ(seen[1].type, KeyRelease) << c.name;
        char text[8] = {};
        // Reads the modifier state stored in the event, so "K" comes out only if Shift was down at
        // the press. It adds no terminating null; the zeroed buffer, offered one byte short,
        // supplies it.
        XLookupString(&seen[0].xkey, text, sizeof text - 1, nullptr, nullptr);
        EXPECT_STREQ(text, c.text) << c.name;
        EXPECT_GE(seen[1].xkey.time - seen[0].xkey.time, 90u) << c.name << ": held too briefly";
    }
}

TEST_F(HarnessTest, ScreenshotKeepsEveryPixel) {
    ASSERT_TRUE(waitFor([&] { return client_.isViewable(window_); }, kTimeoutMs));
    const Image image = client_.capture(window_);
    ASSERT_FALSE(image.empty());
    const std::string path = ownTempPath("_screenshot.png");
    ASSERT_TRUE(savePng(image, path));
    const Image back = loadPng(path);
    // Removed before the comparisons, so a mismatch leaves no file behind.
    std::remove(path.c_str());
    EXPECT_EQ(back.width, image.width);
    EXPECT_EQ(back.height, image.height);
    EXPECT_TRUE(back.pixels == image.pixels);
    EXPECT_FALSE(savePng(Image(), path)) << "nothing to save";
}
