#pragma once

#include "input/event.h"

// The one path from the system's input to the game: one keyboard hook, one pointer hook,
// the close button and the focus watch, all feeding one queue of InputEvents that the
// screens read in order. Each input wakes the waiting screen at once.

// Installs the hooks. Call once, after the window is open.
void installInput();

// The next event: key presses with their character, presses with their point in frame
// pixels (where the frame lies in the window now), focus losses, and Close once when
// the window's close button or a signal asked the game to end. F11 never comes here:
// it asks for full screen itself (serviceDisplayRequests()). False when none is queued.
bool nextInput(InputEvent* event);

// Drops the events queued so far, those of an earlier screen; a close asked stays.
void dropInputs();

// Drops the focus losses queued so far: those a change of the window caused itself.
void dropFocusLosses();

// True from the moment the player closes the window or a signal asks the game to end;
// it never resets.
bool closeRequested();

// Asks every screen to unwind as the close button does. Async-signal-safe.
void requestClose();

// The number of F11 presses since the last call, each a switch between the window and
// full screen. Safe from any thread.
int takeFullScreenToggles();
// Asks for one switch, as a press of F11 does.
void requestFullScreenToggle();
