#pragma once

#include <array>
#include <atomic>

// Button codes of a press, the same as the Mouse's events.
constexpr int kPressLeft = 1;
constexpr int kPressRight = 2;

// A press of a pointer button where the pointer was at that moment, in window pixels.
struct WindowPress {
    int button;
    int x;
    int y;
};

// Presses in the order they happened, from one producer (the library's input thread,
// inside its callback: no locks, no allocation) to one consumer (the main thread). A
// press counts only when no other button was down, as the game always read its
// buttons: both going down at once give a left press; the middle button makes none.
class PressRing {
public:
    static constexpr unsigned kCapacity = 16;
    // Library button bits, as in mouse_b.
    static constexpr int kLeftBit = 1;
    static constexpr int kRightBit = 2;

    // Producer: wentDown holds the buttons that went down in this change, downNow all
    // the buttons down after it. False when a press was due but the ring is full: the
    // newest press is the one dropped, so what is queued keeps its order.
    bool record(int wentDown, int downNow, int x, int y);
    // Consumer: the oldest press, removed; false when none is queued.
    bool take(WindowPress* press);
    // Consumer: drops every queued press.
    void clear();

private:
    std::array<WindowPress, kCapacity> slots{};
    // Counts of presses ever written and ever taken; they wrap together.
    std::atomic<unsigned> written{0};
    std::atomic<unsigned> taken{0};
    static_assert(std::atomic<unsigned>::is_always_lock_free, "filled from a callback");
};

// The presses the library's mouse callback reports, for the screens to read.
PressRing& libraryPresses();
// Whether the library's mouse callback fills libraryPresses(); without it (no mouse
// driver) the screens read the polled button state instead.
bool pressesWatched();
void setPressesWatched(bool watchedNow);
