#include "platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// Steps on the main thread and the timer: 'd' the one-second timer fires, 'p' pause,
// 'r' resume, 's' the level clock set to 30.
struct LevelClockCase {
    const char* name;
    const char* steps;
    int during;  // what the clock shows after the steps, before any resume at the end
    int after;   // what it shows once resumed
};

const LevelClockCase kLevelClockCases[] = {
    {"seconds count while it runs", "dd", 48, 48},
    {"a second during a pause does not count", "pd", 50, 50},
    {"before the pause counts, during not, after again", "dpddrd", 48, 48},
    {"a second pause keeps what the first showed", "pdpd", 50, 50},
    {"resume without a pause changes nothing", "rd", 49, 49},
    {"setting the clock ends the pause", "pdsd", 29, 29},
};

TEST(LevelClock, OnlySecondsOutsideAPauseCount) {
    for (const LevelClockCase& c : kLevelClockCases) {
        setLevelClock(50);
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
                case 'd': dec_time_left(); break;
                case 'p': pauseLevelClock(); break;
                case 'r': resumeLevelClock(); break;
                case 's': setLevelClock(30); break;
            }
        }
        EXPECT_EQ(levelSecondsLeft(), c.during) << c.name;
        resumeLevelClock();
        EXPECT_EQ(levelSecondsLeft(), c.after) << c.name;
    }
}

// The timer on a thread of its own, firing as fast as it can while each pause begins:
// a second taken at that very moment must not be lost once the clock goes on.
TEST(LevelClock, ASecondRacingThePauseIsNotLost) {
    constexpr int kPauses = 300;
    std::atomic<bool> firing{false};
    std::atomic<bool> done{false};
    std::atomic<int> fired{0};
    // The main thread asks the timer to stop by number; the timer answers with it.
    std::atomic<int> stopAsked{0};
    std::atomic<int> stopSeen{0};
    std::thread timer([&] {
        while (!done.load()) {
            if (firing.load()) {
                dec_time_left();
                fired.fetch_add(1);
            } else {
                stopSeen.store(stopAsked.load());
                std::this_thread::yield();
            }
        }
    });
    auto waitForSeconds = [&](int count) {
        const int from = fired.load();
        while (fired.load() < from + count) std::this_thread::yield();
    };
    int lost = 0;
    for (int pause = 1; pause <= kPauses; ++pause) {
        setLevelClock(1000000);
        firing = true;
        waitForSeconds(1);
        pauseLevelClock();
        const int atPause = levelSecondsLeft();
        waitForSeconds(2);
        firing = false;
        stopAsked = pause;
        while (stopSeen.load() != pause) std::this_thread::yield();
        resumeLevelClock();
        if (levelSecondsLeft() != atPause) ++lost;
    }
    done = true;
    timer.join();
    EXPECT_EQ(lost, 0) << "seconds lost in " << kPauses << " pauses";
}

// A switch of the window takes neither ticks nor seconds.
TEST(ClockHold, PutsBothClocksBack) {
    dropTicks();
    setLevelClock(20);
    inc_speed_counter();
    {
        const ClockHold hold;
        inc_speed_counter();
        dec_time_left();
        dec_time_left();
    }
    EXPECT_EQ(pendingTicks(), 1);
    EXPECT_EQ(levelSecondsLeft(), 20);
    dropTicks();
}

}  // namespace
