#pragma once

// One semaphore that every source of change posts, so that a waiting screen sleeps until
// something happens (a tick, an input, the window, a signal) instead of polling.

// Wakes sleepUntilWoken(). Async-signal-safe and lock-free: the timers, the window's and
// the input's callbacks and the signal handlers call it.
void wakeWaiters();

// A bound on one sleep, should nothing wake it (no timer running).
constexpr long kWakeBoundMs = 100;

// Sleeps until wakeWaiters() is called (at once when it was called since the last
// return), at most kWakeBoundMs.
void sleepUntilWoken();
