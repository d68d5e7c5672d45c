#include "platform/identity.h"

#include <allegro.h>
#include <xalleg.h>

#include <X11/Xatom.h>

#include "platform/windowicon.h"

void nameWindow() { xwin_set_window_name("enclose", ENCLOSE_WINDOW_CLASS); }

void titleWindow() { set_window_title("Enclose"); }

void showWindowIcon() {
    // The library sets no icon property of its own; desktops read this one. It belongs
    // on the window the window manager sees, which holds the drawn one.
    XLOCK();
    const Window topLevel = _xwin.wm_window ? _xwin.wm_window : _xwin.window;
    if (_xwin.display && topLevel) {
        const Atom icon = XInternAtom(_xwin.display, "_NET_WM_ICON", False);
        XChangeProperty(_xwin.display, topLevel, icon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(kWindowIcon),
                        static_cast<int>(kWindowIconLongs));
        XFlush(_xwin.display);
    }
    XUNLOCK();
}
