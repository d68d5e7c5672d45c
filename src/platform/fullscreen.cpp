#include "platform/fullscreen.h"

#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>

#include <X11/Xatom.h>

#include <algorithm>
#include <string>
#include <vector>

#include "draw/layout.h"
#include "platform/clock.h"
#include "platform/identity.h"
#include "platform/inputsource.h"
#include "platform/window.h"
#include "report/report.h"

namespace {
// How long the window manager gets to show the window over the whole screen, or to
// give the window back; the game's frames stop meanwhile.
constexpr int kAnswerMs = 3000;
constexpr int kAnswerPollMs = 10;
// _NET_WM_STATE's actions.
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;
// The request comes from an ordinary application.
constexpr long kSourceApplication = 1;

bool fullScreen = false;
// The window's scale to go back to.
int windowScale = 1;
bool lost = false;

void tellRefusal(const char* why) {
    tell(std::string("cannot show full screen (") + why + "), staying in the window",
         "full screen refused");
}

// The window the window manager looks after; under XLOCK.
Window managedWindow() { return _xwin.wm_window ? _xwin.wm_window : _xwin.window; }

int ignoreXError(Display*, XErrorEvent*) { return 0; }

// A property of 32-bit items of the given type; empty when missing. The window may be
// gone (a window manager's check window left behind): that is no error. Under XLOCK.
std::vector<unsigned long> property(Display* d, Window w, const char* name, Atom type) {
    std::vector<unsigned long> items;
    XErrorHandler before = XSetErrorHandler(ignoreXError);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, type,
                           &actualType, &format, &count, &after, &data) == Success &&
        data && actualType == type && format == 32) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        items.assign(longs, longs + count);
    }
    if (data) XFree(data);
    XSync(d, False);
    XSetErrorHandler(before);
    return items;
}

// A window manager runs (its check window names itself) and lists the full-screen state.
bool managerCanFullScreen() {
    XLOCK();
    Display* d = _xwin.display;
    bool can = false;
    if (d) {
        const Window root = DefaultRootWindow(d);
        const auto check = property(d, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        if (check.size() == 1) {
            const auto self = property(d, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
            const auto supported = property(d, root, "_NET_SUPPORTED", XA_ATOM);
            const Atom state = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
            can = self.size() == 1 && self[0] == check[0] &&
                  std::find(supported.begin(), supported.end(), state) != supported.end();
        }
    }
    XUNLOCK();
    return can;
}

void askFullScreenState(bool on) {
    XLOCK();
    Display* d = _xwin.display;
    if (d) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = managedWindow();
        e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = on ? kStateAdd : kStateRemove;
        e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False));
        e.xclient.data.l[2] = 0;
        e.xclient.data.l[3] = kSourceApplication;
        XSendEvent(d, DefaultRootWindow(d), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(d);
    }
    XUNLOCK();
}

// The window's place on the root window and its size.
struct Placement {
    int x, y, w, h;
};

Placement windowPlacement() {
    Placement p{0, 0, 0, 0};
    XLOCK();
    Display* d = _xwin.display;
    XWindowAttributes a;
    Window child = None;
    if (d && XGetWindowAttributes(d, managedWindow(), &a) &&
        XTranslateCoordinates(d, managedWindow(), DefaultRootWindow(d), 0, 0, &p.x, &p.y, &child)) {
        p.w = a.width;
        p.h = a.height;
    }
    XUNLOCK();
    return p;
}

template <typename Done>
bool waitForManager(Done done) {
    for (int waited = 0; waited < kAnswerMs; waited += kAnswerPollMs) {
        if (done()) return true;
        rest(kAnswerPollMs);
    }
    return done();
}

// Makes the library's window w by h. A new graphics mode forgets the window's icon,
// which is put back. It also takes the keyboard focus away for a moment: no player
// looked away, so that report is read and dropped.
bool openWindow(int w, int h) {
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0) != 0) return false;
    titleWindow();
    showWindowIcon();
    XLOCK();
    XSync(_xwin.display, False);
    XUNLOCK();
    _xwin_handle_input();
    dropFocusLosses();
    takeServerPointer();
    return true;
}

// The window at scale k, or at scale 1 when that cannot open. Without either the game
// cannot go on: it unwinds as with the close button, keeping a name being typed.
bool reopenWindow(int k) {
    if (!openWindow(kScreenWidthPx * k, kScreenHeightPx * k)) {
        k = 1;
        if (!openWindow(kScreenWidthPx, kScreenHeightPx)) {
            tell(std::string("cannot open the window again: ") + allegro_error, "window lost");
            lost = true;
            requestClose();
            return false;
        }
    }
    resumeFrame({k, 0, 0});
    return true;
}

void enterFullScreen() {
    if (!managerCanFullScreen()) {
        tellRefusal("no window manager here offers it");
        return;
    }
    int screenW = 0, screenH = 0;
    if (get_desktop_resolution(&screenW, &screenH) != 0 || screenW <= 0 || screenH <= 0) {
        tellRefusal("the desktop's size is unknown");
        return;
    }
    windowScale = windowPixelsPerFramePixel();
    holdFrame();
    if (!openWindow(screenW, screenH)) {
        if (reopenWindow(windowScale)) tellRefusal("no window as large as the desktop");
        return;
    }
    askFullScreenState(true);
    if (!waitForManager([&] {
            const Placement p = windowPlacement();
            return p.x == 0 && p.y == 0 && p.w == screenW && p.h == screenH;
        })) {
        askFullScreenState(false);
        if (reopenWindow(windowScale))
            tellRefusal("the window manager did not show the window over the screen");
        return;
    }
    fullScreen = true;
    resumeFrame(centredLayout(kScreenWidthPx, kScreenHeightPx, screenW, screenH));
}

void leaveFullScreen() {
    askFullScreenState(false);
    holdFrame();
    fullScreen = false;
    if (!reopenWindow(windowScale)) return;
    const int w = kScreenWidthPx * windowPixelsPerFramePixel();
    const int h = kScreenHeightPx * windowPixelsPerFramePixel();
    waitForManager([&] {
        const Placement p = windowPlacement();
        return p.w == w && p.h == h;
    });
}
}  // namespace

void serviceDisplayRequests() {
    settleFullScreenKey();
    if (takeFullScreenToggles() % 2 == 0 || lost) return;
    const ClockHold hold;
    if (fullScreen)
        leaveFullScreen();
    else
        enterFullScreen();
}

bool isFullScreen() { return fullScreen; }

bool windowLost() { return lost; }
