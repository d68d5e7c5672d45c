#include "platform/clock.h"

#include <allegro.h>

#include "platform/inputsource.h"
#include "platform/wake.h"

std::atomic<int> speed_counter{0};
std::atomic<int> time_left{0};

namespace {
// Library timer units: 1193181 per second. A tick is about 40 ms, 25 a second.
constexpr long kTickUnits = 47720;
constexpr long kSecondUnits = 1193181;

// The pause of the level clock, kept on the main thread only: the timer never looks at
// it, so there is no flag it could read before a pause and act on after it.
bool level_clock_paused = false;
int seconds_at_pause = 0;
}  // namespace

// The library's timer thread calls these. This game builds for Linux only, where the
// library needs no memory locked for its callbacks.
void inc_speed_counter() {
    // What the player did up to now counts at this tick.
    takeWaitingInput();
    speed_counter.fetch_add(1, std::memory_order_relaxed);
    wakeWaiters();
}

void dec_time_left() { time_left.fetch_sub(1, std::memory_order_relaxed); }

void installClocks() {
    install_int_ex(inc_speed_counter, kTickUnits);
    install_int_ex(dec_time_left, kSecondUnits);
}

int pendingTicks() { return speed_counter.load(); }

void takeTick() { speed_counter.fetch_sub(1); }

void dropTicks() { speed_counter.store(0); }

void setLevelClock(int seconds) {
    level_clock_paused = false;
    time_left.store(seconds);
}

int levelSecondsLeft() { return level_clock_paused ? seconds_at_pause : time_left.load(); }

// A second the timer takes after the value is read is overwritten on resume; one taken
// before it counted before the pause.
void pauseLevelClock() {
    if (level_clock_paused) return;
    seconds_at_pause = time_left.load();
    level_clock_paused = true;
}

void resumeLevelClock() {
    if (!level_clock_paused) return;
    time_left.store(seconds_at_pause);
    level_clock_paused = false;
}

ClockHold::ClockHold() : ticks(speed_counter.load()), seconds(time_left.load()) {}

ClockHold::~ClockHold() {
    speed_counter.store(ticks);
    time_left.store(seconds);
}
