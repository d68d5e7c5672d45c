#pragma once

#include <string>

// Starting and stopping the library and its window: the one place the game's process
// meets the system.

// What the window is opened at.
struct WindowChoice {
    // The scale asked for on the command line; 0 when none was.
    int asked = 0;
    // The scale the player last chose; 0 when none. Used when none is asked, at most the
    // largest that fits the desktop.
    int remembered = 0;
};

// Names the window, starts the library, the picture add-ons, keyboard, mouse and timers,
// opens the 16-bit window that shows the 640 by 480 frame at the chosen scale (by
// default the largest that fits the desktop; scale 1 when a larger window cannot open),
// installs the input, close, focus and signal handlers and the clocks. Returns false,
// with the reason in why, when the library or the window cannot start.
bool startSystem(const WindowChoice& choice, std::string* why);

// The scale the window opened at.
int openedScale();
