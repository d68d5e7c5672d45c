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

// Has every key change and pointer change wake the waiting screen, and queues the
// pointer's presses as they happen (libraryPresses()), so that a press shorter than a
// tick is never lost. Call once, after the keyboard and the mouse are installed.
void installInputWatch();
// Wakes sleepUntilWoken(). Async-signal-safe and lock-free: the timers, the window's
// and the input's callbacks and the signal handlers call it.
void wakeWaiters();
// Sleeps until wakeWaiters() is called (at once when it was called since the last
// return), at most kWakeBoundMs.
void sleepUntilWoken();
// A bound on one sleep, should nothing wake it (no timer running).
constexpr long kWakeBoundMs = 100;

// Waits until ready() is true, sleeping until something happens (a tick, a key, the
// pointer, the window) between tests, keeping an enlarged pointer where the player
// moves it and switching between window and full screen when asked. Returns false,
// without waiting further, once the window is closed.
template <typename Ready>
bool waitUntil(Ready ready) {
    while (!ready()) {
        if (closeRequested()) return false;
        presentPointer();
        serviceDisplayRequests();
        sleepUntilWoken();
    }
    return true;
}
