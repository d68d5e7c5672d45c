#pragma once

#include "platform/fullscreen.h"
#include "platform/inputsource.h"
#include "platform/wake.h"
#include "platform/window.h"

// Waits until ready() is true, sleeping until something happens (a tick, an input, the
// window) between tests, keeping an enlarged pointer where the player moves it and
// switching between window and full screen when asked. Returns false, without waiting
// further, once the window is closed.
template <typename Ready>
bool waitUntil(Ready ready) {
    for (;;) {
        runTasksAfterFirstFrame();
        if (ready()) return true;
        if (closeRequested()) return false;
        presentPointer();
        serviceDisplayRequests();
        sleepUntilWoken();
    }
}
