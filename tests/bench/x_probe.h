#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "harness/image.h"

using BenchClock = std::chrono::steady_clock;

// A rectangle of window pixels.
struct Area {
    int x = 0, y = 0, w = 0, h = 0;

    bool meets(const Area& other) const {
        return x < other.x + other.w && other.x < x + w && y < other.y + other.h &&
               other.y < y + h;
    }
};

// The benchmarks' own connection to an X server: real input through XTest, and word of
// every drawing on the windows watched through XDamage, heard as soon as the server
// does it.
// Each input call returns the moment the input was sent (a latency is measured from it),
// once the server has taken it.
class XProbe {
public:
    XProbe() = default;
    ~XProbe();
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    // False with a reason when there is no server, or no XTest or XDamage on it.
    bool open(const std::string& display, std::string* error);

    // A viewable top-level window of this size not among except; 0 when there is none.
    Window findTopLevel(int width, int height, const std::vector<Window>& except = {});
    // Moves the window's top-left corner to (x, y) of the screen (no window manager runs).
    void place(Window window, int x, int y);
    // Raises the window and gives it the keyboard focus.
    void focus(Window window);

    // From now on, hears of drawing on these windows alone; what was heard before is
    // dropped. False when the server refused.
    bool watch(const std::vector<Window>& windows);
    // The moment the next drawing on a watched window that meets area was heard (any
    // drawing when area is empty), and the window in *where when given; nothing once
    // deadline passes or a stop is asked.
    std::optional<BenchClock::time_point> nextDrawing(const Area& area,
                                                      BenchClock::time_point deadline,
                                                      Window* where = nullptr);
    // Drops what was heard of drawing so far.
    void forgetDrawing();

    // The window's pixels in area; empty when the window is gone or area leaves it.
    Image read(Window window, const Area& area);

    BenchClock::time_point key(unsigned long keysym, bool down);
    BenchClock::time_point button(int button, bool down);
    // Moves the pointer to window pixel (x, y).
    BenchClock::time_point moveTo(Window window, int x, int y);
    // Moves the pointer to the screen's bottom-right pixel, where the benchmarks put no
    // window.
    BenchClock::time_point moveAside();

private:
    BenchClock::time_point sent();

    void unwatch();

    Display* display_ = nullptr;
    int damageEvent_ = 0;
    std::vector<unsigned long> damages_;
};
