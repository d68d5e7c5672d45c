#pragma once

#include <atomic>

// The game's two clocks, counted by the library's timers.

// Game ticks: the 40 ms timer adds 1; the level loop resets it and counts it down.
extern std::atomic<int> speed_counter;
// Level clock in seconds: the one-second timer subtracts 1, also below 0, except while
// time_stopped is set.
extern std::atomic<int> time_left;
extern std::atomic<bool> time_stopped;

// The timers' callbacks: a tick more, a second less on the level clock.
void inc_speed_counter();
void dec_time_left();

// Starts both timers; each tick wakes the waiting screen. The library must be started
// with its timers installed.
void installClocks();

// Holds both clocks still while alive (a switch of the window takes no time from the
// player): the ticks and the level clock are as they were when it goes.
class ClockHold {
public:
    ClockHold();
    ~ClockHold();
    ClockHold(const ClockHold&) = delete;
    ClockHold& operator=(const ClockHold&) = delete;

private:
    int ticks;
    bool stopped;
};
