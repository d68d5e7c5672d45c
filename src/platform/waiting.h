#pragma once

#include "platform/fullscreen.h"
#include "platform/inputsource.h"
#include "platform/wake.h"
#include "platform/window.h"

// Waits until ready() is true, sleeping until something happens (a tick, an input, the
// window) between tests. Before each test it switches the sound when M asked, so that
// ready() sees the input as it is; between tests it keeps an enlarged pointer where the
// player moves it and switches between window and full screen when F11 asked. Returns
// false, without waiting further, once the window is closed.
template <typename Ready>
bool waitUntil(Ready ready) {
    for (;;) {
        runTasksAfterFirstFrame();
        serviceSoundKey();
        if (ready()) return true;
        if (closeRequested()) return false;
        presentPointer();
        serviceDisplayRequests();
        sleepUntilWoken();
    }
}
