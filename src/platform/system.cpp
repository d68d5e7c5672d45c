/*
 * Starts the library, opens the window at a scale that works and then connects the frame, input,
 * signals and clocks to it. A failure stops the sequence and goes through noWindowWhy, which looks
 * for the most telling reason. Only a start that reaches an open window records its scale for
 * openedScale().
 */
#include "platform/system.h"

#include <allegro.h>
#include <jpgalleg.h>
#include <loadpng.h>

#include <algorithm>
#include <cstdlib>

#include "draw/bitmap.h"
#include "draw/layout.h"
#include "draw/scaling.h"
#include "platform/clock.h"
#include "platform/identity.h"
#include "platform/inputsource.h"
#include "platform/picturechild.h"
#include "platform/signals.h"
#include "platform/window.h"
#include "report/report.h"

// Last: Xlib defines None, a name of the key tables above.
#include <X11/Xlib.h>

namespace {
int opened_scale = 1;

// Why the window cannot open when the library gives no reason of its own: most often
// there is no X display to open it on. Empty when one answers.
std::string displayTrouble() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
        return "DISPLAY is not set, so there is no X display to open it on";
    // A connection made only to learn whether a server answers, and closed at once.
    Display* reached = XOpenDisplay(display);
    if (reached) {
        XCloseDisplay(reached);
        return "";
    }
    return "no X display answers at DISPLAY=\"" + shortPath(display) + "\"";
}

std::string noWindowWhy(const char* fallback) {
    // The library's own message wins; the fallback is used only when a display does answer.
    if (allegro_error[0]) return allegro_error;
    const std::string trouble = displayTrouble();
    return trouble.empty() ? fallback : trouble;
}

int desktopFit() {
    int desktopW = 0;
    int desktopH = 0;
    // An unknown desktop size is passed on as 0 by 0.
    if (get_desktop_resolution(&desktopW, &desktopH) != 0) desktopW = desktopH = 0;
    return fittingScale(kScreenWidthPx, kScreenHeightPx, desktopW, desktopH);
}
}  // namespace

bool startSystem(const WindowChoice& choice, std::string* why) {
    nameWindow();
    if (allegro_init() != 0) {
        *why = noWindowWhy("the library did not start");
        return false;
    }
    titleWindow();
    jpgalleg_init();
    loadpng_init();
    setPictureLoader(loadPictureApart);
    install_timer();
    install_keyboard();
    install_mouse();
    set_color_depth(16);
    int scale = choice.asked;
    if (scale == 0)
        scale = choice.remembered ? std::min(choice.remembered, desktopFit()) : desktopFit();
    // A larger window that fails to open sets scale to 1, so the next test tries the plain size
    // before giving up.
    if (scale > 1 && set_gfx_mode(GFX_AUTODETECT_WINDOWED, kScreenWidthPx * scale,
                                  kScreenHeightPx * scale, 0, 0) != 0)
        scale = 1;
    if (scale == 1 &&
        set_gfx_mode(GFX_AUTODETECT_WINDOWED, kScreenWidthPx, kScreenHeightPx, 0, 0) != 0) {
        *why = noWindowWhy("no display could be reached");
        return false;
    }
    opened_scale = scale;
    setFrameLayout({scale, 0, 0}, kScreenWidthPx, kScreenHeightPx);
    // Only queued here: waitUntil() runs it once present() has shown a frame.
    afterFirstFrame(showWindowIcon);
    installInput();
    takeServerPointer();
    installQuitSignals();
    installDisplayLossHandler();
    installClocks();
    return true;
}

int openedScale() { return opened_scale; }
