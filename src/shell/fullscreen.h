#pragma once

// Switching between the window and full screen (F11, --fullscreen). Full screen is the
// library's window made as large as the desktop and handed to the window manager's
// full-screen state, the frame shown centred on black at the largest whole scale that
// fits. Where no window manager here can do that, the game stays in its window after
// one line on stderr, said once per run.

// Counts presses of F11 on every screen through the library's low-level keyboard
// callback, passing every key on to the callback set before (the mute key's). Call
// once the window is open and the sounds are made.
void watchFullScreenKey();

// Asks for a switch; safe from any thread. The switch itself waits for
// serviceDisplayRequests().
void requestFullScreenToggle();

// On the main thread, between frames: performs the switches asked for since the last
// call (an even number cancels out). The whole frame is shown again afterwards.
void serviceDisplayRequests();
