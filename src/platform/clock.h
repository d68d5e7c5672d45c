#pragma once

#include <atomic>

// The game's two clocks, counted by the library's timers. Both are read and changed
// only through the functions below; the timers' own steps are single atomic updates.

// Game ticks: the 40 ms timer adds 1; the level loop takes them one by one.
extern std::atomic<int> speed_counter;
// Level clock in seconds: the one-second timer subtracts 1, also below 0.
extern std::atomic<int> time_left;

// The timers' callbacks: a tick more, a second less on the level clock.
void inc_speed_counter();
void dec_time_left();

// Starts both timers; each tick wakes the waiting screen. The library must be started
// with its timers installed.
void installClocks();

// Ticks counted and not yet taken.
int pendingTicks();
// Takes one pending tick (the count may go below 0 when none is pending).
void takeTick();
// Forgets the pending ticks: counting starts again from 0.
void dropTicks();

// The functions below are for the main thread.

// Sets the level clock to seconds and ends a pause of it.
void setLevelClock(int seconds);
// The seconds left on the level clock, below 0 once it has run out; while paused, what
// it showed when the pause began.
int levelSecondsLeft();
// Holds the level clock: no second the timer takes from it until resumeLevelClock
// counts, including one taken at the very moment of the pause. A second pause does
// nothing.
void pauseLevelClock();
// Ends a pause: the level clock goes on from what it showed when the pause began.
void resumeLevelClock();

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
    int seconds;
};
