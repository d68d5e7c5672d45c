/*
 * Drives and observes windows over one X connection: it fakes keys, buttons and pointer moves
 * through XTest and learns of drawing through XDamage. open() has to succeed before the methods
 * below it are used, since they take display_ unchecked. A measurement calls watch(), sends an
 * input and keeps its returned time, then asks nextDrawing() when something was drawn and read()
 * what is shown. damages_ holds the current watches, and damageEvent_ tells their events from
 * others.
 */
#include "x_probe.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>

#include "bench_stage.h"

namespace {
// Waits on the connection in slices this long, so that a stop is seen soon.
constexpr std::chrono::milliseconds kSliceMs{50};

// A window that goes under us must not end the benchmark.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// Scales a channel by its own maximum. With mask 0xF800 the shift is 11 and the maximum 31, so a
// stored 16 gives 16 * 255 / 31 = 131, rounded down.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}
}  // namespace

XProbe::~XProbe() {
    if (!display_) return;
    unwatch();
    XCloseDisplay(display_);
}

bool XProbe::open(const std::string& display, std::string* error) {
    display_ = XOpenDisplay(display.c_str());
    if (!display_) {
        *error = "cannot connect to X display " + display;
        return false;
    }
    // Holds for the whole process, not just this connection; Xlib's default handler would exit on
    // a protocol error.
    XSetErrorHandler(ignoreError);
    int event = 0, err = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &err, &major, &minor)) {
        *error = "no XTest extension on " + display;
        return false;
    }
    if (!XDamageQueryExtension(display_, &damageEvent_, &err)) {
        *error = "no XDamage extension on " + display;
        return false;
    }
    return true;
}

// Tests only direct children of the root, by exact size and being viewable; returns 0 when none
// fits. The except list tells apart several windows of one size.
Window XProbe::findTopLevel(int width, int height, const std::vector<Window>& except) {
    Window root = DefaultRootWindow(display_), parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (std::find(except.begin(), except.end(), children[i]) == except.end() &&
            XGetWindowAttributes(display_, children[i], &a) &&
            a.map_state == IsViewable &&
            a.width == width && a.height == height)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

void XProbe::place(Window window, int x, int y) {
    XMoveWindow(display_, window, x, y);
    XSync(display_, False);
}

void XProbe::focus(Window window) {
    XRaiseWindow(display_, window);
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

// Clearing the list lets watch() and the destructor both call this without destroying a watch
// twice.
void XProbe::unwatch() {
    for (unsigned long d : damages_) XDamageDestroy(display_, d);
    damages_.clear();
}

bool XProbe::watch(const std::vector<Window>& windows) {
    unwatch();
    // Raw rectangles: an event for every drawing, none folded into an earlier one.
    for (Window w : windows) damages_.push_back(XDamageCreate(display_, w, XDamageReportRawRectangles));
    // Drops drawing queued before this point, so that nextDrawing() does not report it as an
    // answer.
    forgetDrawing();
    return std::find(damages_.begin(), damages_.end(), 0ul) == damages_.end();
}

void XProbe::forgetDrawing() {
    XSync(display_, False);
    while (XPending(display_)) {
        XEvent e;
        XNextEvent(display_, &e);
    }
}

// An area of width 0 accepts drawing anywhere. The queue is emptied before the deadline is
// checked, so an event already received still counts after it. The time returned is when the event
// is read here, not a server time.
std::optional<BenchClock::time_point> XProbe::nextDrawing(const Area& area,
                                                         BenchClock::time_point deadline,
                                                         Window* where) {
    while (!stopAsked()) {
        while (XPending(display_)) {
            XEvent e;
            XNextEvent(display_, &e);
            if (e.type != damageEvent_ + XDamageNotify) continue;
            const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
            const Area drawn{d.area.x, d.area.y, d.area.width, d.area.height};
            // Events of a watch since destroyed may still be in the queue.
            if (std::find(damages_.begin(), damages_.end(), d.damage) == damages_.end()) continue;
            if (area.w != 0 && !drawn.meets(area)) continue;
            if (where) *where = d.drawable;
            return BenchClock::now();
        }
        const auto now = BenchClock::now();
        if (now >= deadline) return std::nullopt;
        // The cast rounds down, so the 1 added to the timeout keeps poll from spinning: 0.4 ms
        // left becomes 0, then a wait of 1 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min(left, kSliceMs).count()) + 1);
    }
    return std::nullopt;
}

// Pixels are stored row by row. The image stays empty when the window is not viewable, the area
// reaches outside it, or no image comes back.
Image XProbe::read(Window window, const Area& area) {
    Image image;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, window, &a) || a.map_state != IsViewable) return image;
    if (area.x < 0 || area.y < 0 || area.x + area.w > a.width || area.y + area.h > a.height)
        return image;
    XImage* x = XGetImage(display_, window, area.x, area.y, area.w, area.h, AllPlanes, ZPixmap);
    if (!x) return image;
    image.width = area.w;
    image.height = area.h;
    image.pixels.reserve(static_cast<size_t>(area.w) * area.h);
    for (int row = 0; row < area.h; ++row)
        for (int col = 0; col < area.w; ++col) {
            const unsigned long p = XGetPixel(x, col, row);
            image.pixels.push_back({channel(p, a.visual->red_mask),
                                    channel(p, a.visual->green_mask),
                                    channel(p, a.visual->blue_mask)});
        }
    XDestroyImage(x);
    return image;
}

BenchClock::time_point XProbe::sent() {
    // The moment the input leaves, not the moment the server's reply is read: a benchmark
    // that the machine keeps waiting in between would see answers come in no time.
    const BenchClock::time_point now = BenchClock::now();
    // Pushes out the buffered fake event and waits until the server has processed it.
    XSync(display_, False);
    return now;
}

BenchClock::time_point XProbe::key(unsigned long keysym, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down, CurrentTime);
    return sent();
}

BenchClock::time_point XProbe::button(int button, bool down) {
    XTestFakeButtonEvent(display_, button, down, CurrentTime);
    return sent();
}

// The fake motion takes screen coordinates: for a window at 620, 0 the point 10, 20 becomes 630,
// 20.
BenchClock::time_point XProbe::moveTo(Window window, int x, int y) {
    int rootX = x, rootY = y;
    Window child;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
    return sent();
}

// Goes to the last pixel of the screen's bottom right corner, which is off the windows only if the
// stage leaves room there.
BenchClock::time_point XProbe::moveAside() {
    const Screen* screen = DefaultScreenOfDisplay(display_);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), screen->width - 1, screen->height - 1,
                         CurrentTime);
    return sent();
}
