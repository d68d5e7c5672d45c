#pragma once

#include "harness/image.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An X window id.
using WindowId = unsigned long;

struct WindowSize {
    int width = 0;
    int height = 0;
};

// A window's top-left corner on the screen and its size.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One connection to an X server: finds top-level windows, sends real pointer and
// key events through the XTest extension and reads pixels back. Window
// coordinates have their origin at the window's top-left pixel.
class XClient {
public:
    // Long enough for a program that looks at its input once per 40 ms frame.
    static constexpr std::chrono::milliseconds kHoldMs{100};
    static constexpr std::chrono::milliseconds kTapMs{15};

    XClient();
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // Connects to display (":N") and from then on notes every top-level window
    // that gets mapped. False with a reason when there is no server or no XTest.
    bool open(const std::string& display, std::string* error);

    // A viewable top-level window of this size, or 0 when there is none. Under a
    // window manager, also a program's window inside the manager's frame.
    WindowId findTopLevel(int width, int height);
    // Where the window is on the screen now; nothing when it is gone.
    std::optional<WindowPlace> place(WindowId window);
    // A window manager runs: the root window names its check window, which names itself.
    bool windowManagerRuns();
    // A window manager looks after new windows: a small window of ours, mapped, gets its
    // mark within patience. The window goes again.
    bool windowManagerTakes(std::chrono::milliseconds patience);
    // Sizes of all top-level windows mapped since open(), including those gone since.
    std::vector<WindowSize> mappedTopLevels();
    // How many top-level windows had this size at some time since open(), gone or not:
    // a window manager makes a frame anew for each window it takes.
    int topLevelsSized(int width, int height);
    bool isViewable(WindowId window);

    // Raises the window, gives it the keyboard focus and brings the pointer in from
    // outside to the window's middle, so that the window sees it enter.
    void focus(WindowId window);
    // Gives the keyboard focus to the root window, away from every program's window.
    void focusRoot();
    void moveTo(WindowId window, int x, int y);
    // Moves the pointer to (x, y) of the screen.
    void moveToScreen(int x, int y);
    // Holds the button (1 left, 2 middle, 3 right) down for hold where the pointer
    // is, without moving it.
    void press(int button, std::chrono::milliseconds hold = kHoldMs);
    // Moves there, holds the button (1 left, 2 middle, 3 right) down for kHoldMs.
    void click(WindowId window, int x, int y, int button);
    // Asks the window to close, as a window manager's close button does
    // (WM_DELETE_WINDOW). False when the window is gone.
    bool requestClose(WindowId window);
    // Holds the key down for hold, with Shift when the keysym needs it. A program that
    // reads typed keys from a buffer needs no more than a tap (kTapMs).
    // keysym: an XK_ value from <X11/keysym.h>. False when no key makes it.
    bool pressKey(unsigned long keysym, std::chrono::milliseconds hold = kHoldMs);
    // Binds keysym (any, e.g. 0x1000000 plus a Unicode character) to a key code that made
    // nothing, as tools that type any character do, and presses that key. The binding
    // stays. False when every key code makes something.
    bool pressSpareKey(unsigned long keysym, std::chrono::milliseconds hold = kHoldMs);

    // The window's pixels; empty when the window is gone or not viewable.
    // Every step-th pixel of every step-th row, from the top-left one.
    Image capture(WindowId window, int step = 1);
    // The same of the region of width by height result pixels from (left, top), cut at
    // the window's edges (0: up to the edge).
    Image capture(WindowId window, int step, int left, int top, int width, int height);
    // One pixel; nothing when the window is gone or (x, y) is outside it.
    std::optional<Rgb> pixel(WindowId window, int x, int y);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
