#pragma once

#include <array>
#include <atomic>
#include <functional>

#include "draw/scaling.h"
#include "input/event.h"

// The one path from the system's input to the game: one keyboard hook, one pointer hook,
// the close button and the focus watch, all feeding one queue of InputEvents that the
// screens read in order. Each input wakes the waiting screen at once.

// Installs the hooks. Call once, after the window is open.
void installInput();

// After the window opened (anew), where the library put its idea of the pointer in the
// window's middle: presses are where the X server says until the pointer moves. Main
// thread.
void takeServerPointer();

// Where the frame lies in the window from now on: the hooks turn each press into frame
// pixels with the layout of its moment, so that a switch to full screen before the
// press is read does not move it. The window gives it at every change; main thread.
void setInputFrame(const FrameLayout& layout);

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

// A key held while the window opens anew is let go by the library and its repeats come
// as new presses: F11 so let go switches nothing until the X server says it is up.
// Asks the server, when that is in doubt. Main thread, between frames.
void settleFullScreenKey();

// The number of F11 presses since the last call, each a switch between the window and
// full screen. Safe from any thread.
int takeFullScreenToggles();
// Asks for one switch, as a press of F11 does.
void requestFullScreenToggle();

// The queue behind nextInput(), a class of its own so that its rules are tested alone.
// Input events in the order they happened, from the hooks (no locks, no allocation; one
// writer at a time: the library's input thread, its timer thread or the main thread,
// each while it holds the library's display lock) to the main thread, their one reader.
// Press points are queued as the writer gives them.
class InputQueue {
public:
    static constexpr unsigned kCapacity = 64;
    // Library button bits, as in mouse_b.
    static constexpr int kLeftBit = 1;
    static constexpr int kRightBit = 2;
    static constexpr int kMiddleBit = 4;

    // Writer: one change of the pointer's buttons, releases included. wentDown holds the
    // buttons that went down in this change, downNow all the buttons down after it. A
    // press counts only when no other of the left and right buttons is down, as the
    // game always read its buttons: both going down at once give a left press. The
    // middle button makes no press and blocks none, but while it stays down it keeps a
    // press held, as the other buttons do, until every button is up at once. False when
    // a press was due but the queue is full: the newest is the one dropped, so what is
    // queued keeps its order.
    bool record(int wentDown, int downNow, int x, int y);
    // Writer: any event; false, dropping it, when the queue is full.
    bool push(const InputEvent& event);
    // Reader: the oldest event, removed; false when none is queued. Its place in the
    // order of all events ever written goes to index, when given.
    bool take(InputEvent* event, unsigned* index = nullptr);
    // Reader: the place the next event written will have.
    unsigned nextIndex() const { return written.load(std::memory_order_acquire); }
    // Reader: drops every queued event.
    void clear();

private:
    std::array<InputEvent, kCapacity> slots{};
    // Counts of events ever written and ever taken; they wrap together.
    std::atomic<unsigned> written{0};
    std::atomic<unsigned> taken{0};
    static constexpr int kPressBits = kLeftBit | kRightBit;
    // The writers' own, ordered by the display lock: the buttons down after the last
    // change, and whether the middle button keeps a press held.
    int lastDown = 0;
    bool middleHolds = false;
    static_assert(std::atomic<unsigned>::is_always_lock_free, "filled from a callback");
};
