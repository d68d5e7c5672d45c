#include "platform/clock.h"

#include <allegro.h>

#include "platform/inputsource.h"
#include "platform/wake.h"

std::atomic<int> speed_counter{0};
std::atomic<int> time_left{0};
std::atomic<bool> time_stopped{false};

namespace {
// Library timer units: 1193181 per second. A tick is about 40 ms, 25 a second.
constexpr long kTickUnits = 47720;
constexpr long kSecondUnits = 1193181;
}  // namespace

// The library's timer thread calls these. This game builds for Linux only, where the
// library needs no memory locked for its callbacks.
void inc_speed_counter() {
    // What the player did up to now counts at this tick.
    takeWaitingInput();
    speed_counter.fetch_add(1, std::memory_order_relaxed);
    wakeWaiters();
}

void dec_time_left() {
    if (!time_stopped.load(std::memory_order_relaxed))
        time_left.fetch_sub(1, std::memory_order_relaxed);
}

void installClocks() {
    install_int_ex(inc_speed_counter, kTickUnits);
    install_int_ex(dec_time_left, kSecondUnits);
}

ClockHold::ClockHold() : ticks(speed_counter.load()), stopped(time_stopped.exchange(true)) {}

ClockHold::~ClockHold() {
    speed_counter = ticks;
    time_stopped = stopped;
}
