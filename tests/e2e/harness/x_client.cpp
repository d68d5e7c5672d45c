/*
 * Acts as the user in front of an X server: finds windows, moves the pointer, presses buttons and
 * keys through XTest, and reads pixels back. Everything goes over the one connection that open()
 * makes, so open() must succeed before the other calls. Requests about a window that may vanish
 * run inside an ErrorTrap, which turns an X error into a plain failure. The sizes of top-level
 * windows come from events on the root window, which queue up and are read when a caller asks for
 * them.
 */
#include "harness/x_client.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <map>
#include <thread>

#include "harness/wait.h"

namespace {

// Xlib reports protocol errors to one process-wide callback; a window that
// vanishes under us (the game quit) must not end the test process.
int trappedErrorCode = 0;

// Xlib's default handler ends the process on a protocol error; returning from this one lets the
// test go on. The last error overwrites the ones before it.
int recordError(Display*, XErrorEvent* event) {
    trappedErrorCode = event->error_code;
    return 0;
}

// Collects the X errors of the calls made while it lives.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display_(display) {
        // Requests sent earlier are answered first, so that their errors go to the former handler
        // and not to this trap.
        XSync(display_, False);
        // The code is shared by the whole process, so a trap opened inside another would wipe what
        // the outer one caught. Keep traps side by side, not nested.
        trappedErrorCode = 0;
        previous_ = XSetErrorHandler(recordError);
    }
    // No sync happens here: errors of requests still on their way reach the former handler, so
    // call failed() before the trap goes.
    ~ErrorTrap() { XSetErrorHandler(previous_); }
    bool failed() {
        // Xlib buffers requests and errors come back later; the round trip makes sure that those
        // of the calls so far have arrived.
        XSync(display_, False);
        return trappedErrorCode != 0;
    }

private:
    Display* display_;
    XErrorHandler previous_;
};

// Widens one channel, found under `mask` in a pixel value, to 0..255.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
    // An empty mask has no lowest bit, and the loop below would never find one.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    // For a 16-bit red mask 0xF800 the shift is 11 and max is 31, so a stored 16 becomes 16 * 255
    // / 31 = 131, and 31 becomes 255.
    const unsigned long max = mask >> shift;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

// The connection and what its events have told about the root's children.
struct XClient::Impl {
    Display* display = nullptr;
    Window root = 0;
    // The latest size of each window seen being created under the root. It also decides which
    // windows count: events about others are dropped.
    std::map<Window, WindowSize> sizes;
    // One entry for each mapping, in order, so a window shown twice is in here twice.
    std::vector<WindowSize> mapped;
    // Every size each top-level window had.
    std::map<Window, std::vector<WindowSize>> history;

    void noteSize(Window w, WindowSize size) {
        sizes[w] = size;
        history[w].push_back(size);
    }

    void drainEvents() {
        // The round trip brings every event that the server has sent so far.
        XSync(display, False);
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            // Events come in the order things happened, so a map event finds the size that the
            // window had at that moment. Windows created before open() selected these events have
            // no entry and stay out.
            if (e.type == CreateNotify && e.xcreatewindow.parent == root)
                noteSize(e.xcreatewindow.window, {e.xcreatewindow.width, e.xcreatewindow.height});
            else if (e.type == ConfigureNotify && sizes.count(e.xconfigure.window))
                noteSize(e.xconfigure.window, {e.xconfigure.width, e.xconfigure.height});
            else if (e.type == MapNotify && sizes.count(e.xmap.window))
                mapped.push_back(sizes[e.xmap.window]);
        }
    }

    bool attributes(Window w, XWindowAttributes* attrs) {
        ErrorTrap trap(display);
        const Status ok = XGetWindowAttributes(display, w, attrs);
        // False when the window is gone; attrs then holds nothing to rely on.
        return !trap.failed() && ok;
    }

    // A viewable child of parent of this size, or one of theirs down to depth levels
    // that a window manager looks after (its frame holds the program's window and
    // windows of its own); 0 when there is none.
    Window findViewable(Window parent, int width, int height, int depth) {
        Window rootReturn, parentReturn;
        Window* children = nullptr;
        unsigned int count = 0;
        {
            // This trap ends before the loop, because attributes() and managed() open their own.
            ErrorTrap trap(display);
            if (!XQueryTree(display, parent, &rootReturn, &parentReturn, &children, &count) ||
                trap.failed())
                return 0;
        }
        Window found = 0;
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes attrs;
            // A child can vanish between the listing and this call; it is then passed over like a
            // hidden one.
            if (!attributes(children[i], &attrs) || attrs.map_state != IsViewable) continue;
            // Directly under the root the size is enough. Deeper down the window must also be
            // managed, or a part of the window manager's frame that happens to have this size
            // could be taken for the program's window.
            if (attrs.width == width && attrs.height == height &&
                (parent == root || managed(children[i])))
                found = children[i];
            else if (depth > 1)
                found = findViewable(children[i], width, height, depth - 1);
        }
        if (children) XFree(children);
        return found;
    }

    // The window manager marks the windows it looks after with WM_STATE.
    bool managed(Window w) {
        ErrorTrap trap(display);
        int count = 0;
        Atom* atoms = XListProperties(display, w, &count);
        const Atom state = XInternAtom(display, "WM_STATE", False);
        // atoms is null when the window has no properties.
        const bool found = atoms && std::find(atoms, atoms + count, state) != atoms + count;
        if (atoms) XFree(atoms);
        return !trap.failed() && found;
    }

    // A property that holds one window; nothing when it is missing or the window is gone.
    std::optional<Window> windowProperty(Window w, const char* name) {
        ErrorTrap trap(display);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const int status =
            XGetWindowProperty(display, w, XInternAtom(display, name, False), 0, 1, False,
                               XA_WINDOW, &type, &format, &count, &after, &data);
        std::optional<Window> value;
        // Xlib hands out 32-bit items as longs, 8 bytes each on most 64-bit systems, hence the
        // cast to unsigned long and not to a 32-bit type.
        if (!trap.failed() && status == Success && data && type == XA_WINDOW && format == 32 &&
            count == 1)
            value = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
        if (data) XFree(data);
        return value;
    }

    void syncAndHold(std::chrono::milliseconds hold = kHoldMs) {
        // The press must reach the server before the wait begins; left in Xlib's buffer, it would
        // arrive together with the release.
        XSync(display, False);
        std::this_thread::sleep_for(hold);
    }
};

XClient::XClient() : impl_(new Impl) {}

XClient::~XClient() {
    if (impl_->display) XCloseDisplay(impl_->display);
}

bool XClient::open(const std::string& display, std::string* error) {
    impl_->display = XOpenDisplay(display.c_str());
    if (!impl_->display) {
        *error = "cannot connect to X display " + display;
        return false;
    }
    int eventBase, errorBase, major, minor;
    // Without XTest no pointer or key event can be made. The connection stays open on this failure
    // and the destructor closes it.
    if (!XTestQueryExtension(impl_->display, &eventBase, &errorBase, &major, &minor)) {
        *error = "X display " + display + " has no XTest extension";
        return false;
    }
    impl_->root = DefaultRootWindow(impl_->display);
    XSelectInput(impl_->display, impl_->root, SubstructureNotifyMask);
    // Once this returns the server has the selection, so a window created from now on is noted.
    XSync(impl_->display, False);
    return true;
}

WindowId XClient::findTopLevel(int width, int height) {
    // Two levels: the root's children, and the windows inside a window manager's frame.
    return impl_->findViewable(impl_->root, width, height, 2);
}

std::optional<WindowPlace> XClient::place(WindowId window) {
    XWindowAttributes attrs;
    if (!impl_->attributes(window, &attrs)) return std::nullopt;
    WindowPlace p;
    Window child;
    ErrorTrap trap(impl_->display);
    // The position in attrs is relative to the parent, which may be a window manager's frame;
    // translating (0, 0) gives the place on the screen.
    XTranslateCoordinates(impl_->display, window, impl_->root, 0, 0, &p.x, &p.y, &child);
    if (trap.failed()) return std::nullopt;
    p.width = attrs.width;
    p.height = attrs.height;
    return p;
}

// Maps a small window of its own and waits until WM_STATE appears on it, which shows that a window
// manager is handling new windows.
bool XClient::windowManagerTakes(std::chrono::milliseconds patience) {
    Display* d = impl_->display;
    const Window probe = XCreateSimpleWindow(d, impl_->root, 0, 0, 1, 1, 0, 0, 0);
    XMapWindow(d, probe);
    XSync(d, False);
    const bool taken = waitFor([&] { return impl_->managed(probe); }, patience);
    XDestroyWindow(d, probe);
    XSync(d, False);
    return taken;
}

bool XClient::windowManagerRuns() {
    const auto check = impl_->windowProperty(impl_->root, "_NET_SUPPORTING_WM_CHECK");
    // The window named on the root must name itself in the same property. A value left behind by a
    // window manager that has ended fails this, as its window is gone.
    return check && impl_->windowProperty(*check, "_NET_SUPPORTING_WM_CHECK") == check;
}

std::vector<WindowSize> XClient::mappedTopLevels() {
    impl_->drainEvents();
    return impl_->mapped;
}

int XClient::topLevelsSized(int width, int height) {
    impl_->drainEvents();
    int count = 0;
    // A window counts once however often it had the size: 640x480, then 800x600, then 640x480
    // again adds one.
    for (const auto& [window, seen] : impl_->history)
        count += std::any_of(seen.begin(), seen.end(), [&](const WindowSize& s) {
            return s.width == width && s.height == height;
        });
    return count;
}

bool XClient::isViewable(WindowId window) {
    XWindowAttributes attrs;
    return impl_->attributes(window, &attrs) && attrs.map_state == IsViewable;
}

void XClient::focus(WindowId window) {
    XWindowAttributes attrs;
    if (!impl_->attributes(window, &attrs)) return;
    {
        ErrorTrap trap(impl_->display);
        XRaiseWindow(impl_->display, window);
        XSetInputFocus(impl_->display, window, RevertToPointerRoot, CurrentTime);
        // The server refuses the focus to a window that is not viewable; the pointer then stays
        // where it is.
        if (trap.failed()) return;
    }
    // A window mapped under a resting pointer is never entered, and the library
    // follows the pointer only from the moment it comes in: so leave, then come in.
    int left = 0, top = 0;
    Window child;
    XTranslateCoordinates(impl_->display, window, impl_->root, 0, 0, &left, &top, &child);
    const Screen* screen = DefaultScreenOfDisplay(impl_->display);
    const int farX = screen->width - 1;
    const int farY = screen->height - 1;
    // The bottom right corner of the screen serves as the outside point unless the window covers
    // it. On an 800 by 600 screen, a 640 by 480 window at (0, 0) leaves (799, 599) free; at (160,
    // 120) it covers that corner, and (0, 0) is used.
    const bool farCornerInside = farX >= left && farX < left + attrs.width && farY >= top &&
                                 farY < top + attrs.height;
    const int outsideX = farCornerInside ? 0 : farX;
    const int outsideY = farCornerInside ? 0 : farY;
    XTestFakeMotionEvent(impl_->display, DefaultScreen(impl_->display), outsideX, outsideY,
                         CurrentTime);
    XSync(impl_->display, False);
    moveTo(window, attrs.width / 2, attrs.height / 2);
}

void XClient::focusRoot() {
    XSetInputFocus(impl_->display, impl_->root, RevertToPointerRoot, CurrentTime);
    XSync(impl_->display, False);
}

void XClient::moveTo(WindowId window, int x, int y) {
    ErrorTrap trap(impl_->display);
    int rootX, rootY;
    Window child;
    // Translated anew on each call, so the point is right even if the window has moved since.
    if (!XTranslateCoordinates(impl_->display, window, impl_->root, x, y, &rootX, &rootY, &child))
        return;
    XTestFakeMotionEvent(impl_->display, DefaultScreen(impl_->display), rootX, rootY, CurrentTime);
    // Called for its round trip: the motion is sent, and any error caught, before the trap goes.
    trap.failed();
}

void XClient::moveToScreen(int x, int y) {
    XTestFakeMotionEvent(impl_->display, DefaultScreen(impl_->display), x, y, CurrentTime);
    XSync(impl_->display, False);
}

void XClient::click(WindowId window, int x, int y, int button) {
    moveTo(window, x, y);
    press(button);
}

void XClient::press(int button, std::chrono::milliseconds hold) {
    XTestFakeButtonEvent(impl_->display, button, True, CurrentTime);
    impl_->syncAndHold(hold);
    XTestFakeButtonEvent(impl_->display, button, False, CurrentTime);
    XSync(impl_->display, False);
}

bool XClient::requestClose(WindowId window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(impl_->display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(impl_->display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    ErrorTrap trap(impl_->display);
    // With an empty event mask the server delivers the event to the client that created the
    // window. True means that it was sent, not that the window closed.
    XSendEvent(impl_->display, window, False, NoEventMask, &e);
    return !trap.failed();
}

bool XClient::pressKey(unsigned long keysym, std::chrono::milliseconds hold) {
    const KeyCode key = XKeysymToKeycode(impl_->display, keysym);
    if (key == 0) return false;
    // Shift is needed when the keysym is only on the key's second level: XK_A shares its key with
    // XK_a, while XK_Return is on the first level and goes without.
    const bool shifted = XkbKeycodeToKeysym(impl_->display, key, 0, 0) != keysym &&
                         XkbKeycodeToKeysym(impl_->display, key, 0, 1) == keysym;
    const KeyCode shift = XKeysymToKeycode(impl_->display, XK_Shift_L);
    // Shift goes down before the key and up after it, so that the key is read as shifted.
    if (shifted) XTestFakeKeyEvent(impl_->display, shift, True, CurrentTime);
    XTestFakeKeyEvent(impl_->display, key, True, CurrentTime);
    impl_->syncAndHold(hold);
    XTestFakeKeyEvent(impl_->display, key, False, CurrentTime);
    if (shifted) XTestFakeKeyEvent(impl_->display, shift, False, CurrentTime);
    XSync(impl_->display, False);
    return true;
}

bool XClient::pressSpareKey(unsigned long keysym, std::chrono::milliseconds hold) {
    Display* d = impl_->display;
    int first = 0, last = 0, perCode = 0;
    XDisplayKeycodes(d, &first, &last);
    KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(first), last - first + 1, &perCode);
    if (!map) return false;
    int spare = 0;
    for (int code = last; code >= first && spare == 0; --code) {
        // The map holds perCode keysyms for each code, starting at first: with first 8, code 10
        // begins at 2 * perCode. A code with no keysym at all is spare.
        const KeySym* syms = map + (code - first) * perCode;
        if (std::all_of(syms, syms + perCode, [](KeySym s) { return s == NoSymbol; })) spare = code;
    }
    XFree(map);
    if (spare == 0) return false;
    KeySym bound = keysym;
    // The binding stays after the call, so the next call looks for another spare code.
    XChangeKeyboardMapping(d, spare, 1, &bound, 1);
    // The new mapping must be in place at the server before the key goes down.
    XSync(d, False);
    XTestFakeKeyEvent(d, static_cast<KeyCode>(spare), True, CurrentTime);
    impl_->syncAndHold(hold);
    XTestFakeKeyEvent(d, static_cast<KeyCode>(spare), False, CurrentTime);
    XSync(d, False);
    return true;
}

Image XClient::capture(WindowId window, int step) {
    // A width and height of 0 set no limit: the picture runs to the window's edges.
    return capture(window, step, 0, 0, 0, 0);
}

Image XClient::capture(WindowId window, int step, int left, int top, int width, int height) {
    Image image;
    XWindowAttributes attrs;
    if (!impl_->attributes(window, &attrs) || attrs.map_state != IsViewable) return image;
    if (left < 0 || top < 0 || left >= attrs.width || top >= attrs.height) return image;
    ErrorTrap trap(impl_->display);
    XImage* x = XGetImage(impl_->display, window, left, top, attrs.width - left,
                          attrs.height - top, AllPlanes, ZPixmap);
    if (trap.failed() || !x) {
        if (x) XDestroyImage(x);
        return image;
    }
    const Visual* visual = attrs.visual;
    // Only whole blocks count: with step 2, a width of 1280 or 1281 gives 640. step must be at
    // least 1.
    image.width = (attrs.width - left) / step;
    image.height = (attrs.height - top) / step;
    // A limit can only shrink the picture, so the loops below stay inside the fetched image.
    if (width > 0) image.width = std::min(image.width, width);
    if (height > 0) image.height = std::min(image.height, height);
    image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int px = 0; px < image.width; ++px) {
            // Takes the top-left pixel of each block: with step 2, picture pixel (3, 2) is read at
            // (6, 4), counted from left and top.
            const unsigned long p = XGetPixel(x, px * step, y * step);
            image.pixels.push_back({channel(p, visual->red_mask), channel(p, visual->green_mask),
                                    channel(p, visual->blue_mask)});
        }
    XDestroyImage(x);
    return image;
}

std::optional<Rgb> XClient::pixel(WindowId window, int x, int y) {
    XWindowAttributes attrs;
    if (!impl_->attributes(window, &attrs) || attrs.map_state != IsViewable) return std::nullopt;
    if (x < 0 || y < 0 || x >= attrs.width || y >= attrs.height) return std::nullopt;
    ErrorTrap trap(impl_->display);
    XImage* image = XGetImage(impl_->display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (trap.failed() || !image) {
        if (image) XDestroyImage(image);
        return std::nullopt;
    }
    // The value is copied out first, as the image is freed on the next line.
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return Rgb{channel(p, attrs.visual->red_mask), channel(p, attrs.visual->green_mask),
               channel(p, attrs.visual->blue_mask)};
}
