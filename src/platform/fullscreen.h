#pragma once

// Switching between the window and full screen (F11, --fullscreen). Full screen is the
// library's window made as large as the desktop and handed to the window manager's
// full-screen state, the frame shown centred on black at the largest whole scale that
// fits. Where no window manager here can do that, the game stays in its window after
// one line on stderr, said once per run.

// On the main thread, between frames: performs the switches asked for since the last
// call (F11 or requestFullScreenToggle(); an even number cancels out). The whole frame
// is shown again afterwards. When the window cannot be opened again at all, the game is
// asked to end as with the close button, and windowLost() says so.
void serviceDisplayRequests();

// Whether the game shows full screen now.
bool isFullScreen();

// True once the window could not be opened again after a switch.
bool windowLost();
