#pragma once

#include <allegro.h>

#include "draw/presenter.h"
#include "shell/fullscreen.h"

// Makes the window's close button ask every screen to unwind (by default the
// library ignores it). Call once, after the window is open.
void installCloseButton();

// True from the moment the player closes the window; it never resets.
bool closeRequested();

// Has the library tell us when the window loses the keyboard focus (also when it is
// minimised), the game running on meanwhile. Call once, after the window is open.
void installFocusWatch();
// Whether the window lost the focus since the last call.
bool takeFocusLost();
// Asks every screen to unwind as the close button does. Async-signal-safe.
void requestClose();

// Waits until ready() is true, giving the processor away for about a millisecond
// between tests, keeping an enlarged pointer where the player moves it and switching
// between window and full screen when asked. Returns
// false, without waiting further, once the window is closed.
template <typename Ready>
bool waitUntil(Ready ready) {
    while (!ready()) {
        if (closeRequested()) return false;
        presentPointer();
        serviceDisplayRequests();
        rest(1);
    }
    return true;
}
