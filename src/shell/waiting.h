#pragma once

#include <allegro.h>

// Makes the window's close button ask every screen to unwind (by default the
// library ignores it). Call once, after the window is open.
void installCloseButton();

// True from the moment the player closes the window; it never resets.
bool closeRequested();

// Asks every screen to unwind as the close button does. Async-signal-safe.
void requestClose();

// Waits until ready() is true, giving the processor away for about a millisecond
// between tests. Returns false, without waiting further, once the window is closed.
template <typename Ready>
bool waitUntil(Ready ready) {
    while (!ready()) {
        if (closeRequested()) return false;
        rest(1);
    }
    return true;
}
