#pragma once

#include <functional>

#include "input/event.h"

// The one path from the system's input to the game: one keyboard hook, one pointer hook,
// the close button and the focus watch, all feeding one queue of InputEvents that the
// screens read in order. Each input wakes the waiting screen at once.

// Installs the hooks. Call once, after the window is open.
void installInput();

// The next event: key presses with their character, presses with their point in frame
// pixels (where the frame lay in the window when the press came), focus losses, and
// Close once when the window's close button or a signal asked the game to end. F11
// never comes here: it asks for full screen itself (serviceDisplayRequests()); nor M
// unless a TypingKeys lives: it switches the sound (serviceSoundKey()). False when none
// is queued.
bool nextInput(InputEvent* event);

// Hands the player's input the X server has sent already to the hooks above, now: the
// library looks only every 10 ms or so, and a click made just before a tick must count
// at that tick. Costs one read that does not wait when nothing came. Called by the
// tick, from the library's timer thread; the hooks run under the library's display
// lock there as in the library's own look, so the queue keeps one writer at a time.
void takeWaitingInput();

// Drops the events queued so far, those of an earlier screen; a close asked stays.
void dropInputs();

// Drops the focus losses queued so far: those a change of the window caused itself.
void dropFocusLosses();

// True from the moment the player closes the window or a signal asks the game to end;
// it never resets.
bool closeRequested();

// Asks every screen to unwind as the close button does. Async-signal-safe.
void requestClose();

// While one lives, M is a key like any other for the screen: a name is being typed, or a
// game that plays itself waits for any key to end it.
class TypingKeys {
public:
    TypingKeys();
    ~TypingKeys();
    TypingKeys(const TypingKeys&) = delete;
    TypingKeys& operator=(const TypingKeys&) = delete;
};

// What a press of M does on every screen that types nothing; given once, before the
// first screen.
void onSoundKey(std::function<void()> switchSound);
// Does it once for every M pressed since the last call. Main thread; the wait of every
// screen calls it before the screen looks at its input.
void serviceSoundKey();

// The number of F11 presses since the last call, each a switch between the window and
// full screen. Safe from any thread.
int takeFullScreenToggles();
// Asks for one switch, as a press of F11 does.
void requestFullScreenToggle();
