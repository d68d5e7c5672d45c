#pragma once

#include <array>
#include <atomic>

#include "input/event.h"

// Input events in the order they happened, from the library's input callbacks (no
// locks, no allocation; one writer at a time: the library's input thread, its timer
// thread or the main thread, each while it holds the library's display lock) to the
// main thread, their one
// reader. Press points are queued as the writer gives them (frame pixels, from the
// input hooks).
class InputQueue {
public:
    static constexpr unsigned kCapacity = 64;
    // Library button bits, as in mouse_b.
    static constexpr int kLeftBit = 1;
    static constexpr int kRightBit = 2;

    // Writer: one change of the pointer's buttons. wentDown holds the buttons that went
    // down in this change, downNow all the buttons down after it. A press counts only
    // when no other button was down, as the game always read its buttons: both going
    // down at once give a left press; the middle button makes none. False when a press
    // was due but the queue is full: the newest is the one dropped, so what is queued
    // keeps its order.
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
    static_assert(std::atomic<unsigned>::is_always_lock_free, "filled from a callback");
};
