// The benchmarks' arithmetic, on figures worked out by hand.
#include "figures.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(Spread, PicksTheOrderStatisticsOfUnsortedSamples) {
    struct Case {
        const char* name;
        std::vector<double> samples;
        Spread expected;
    };
    // Descending, so the figures come out right only if spreadOf orders the samples itself.
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);
    const Case cases[] = {
        {"none", {}, {0, 0, 0, 0}},
        {"one", {7}, {7, 7, 7, 7}},
        {"odd count", {5, 1, 3}, {1, 3, 5, 5}},
        {"even count: the middle two averaged", {4, 1, 3, 2}, {1, 2.5, 4, 4}},
        // Nearest rank: the 95th of 100 values, and the 19th of 20.
        {"one to a hundred", hundred, {1, 50.5, 95, 100}},
        {"twenty", {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
         {1, 10.5, 19, 20}},
    };
    for (const Case& c : cases) {
        const Spread s = spreadOf(c.samples);
        EXPECT_DOUBLE_EQ(s.min, c.expected.min) << c.name;
        EXPECT_DOUBLE_EQ(s.median, c.expected.median) << c.name;
        EXPECT_DOUBLE_EQ(s.p95, c.expected.p95) << c.name;
        EXPECT_DOUBLE_EQ(s.max, c.expected.max) << c.name;
    }
}

TEST(Pacing, DrawingsCloseTogetherAreOneUpdate) {
    // Four updates 40, 40 and 80 ms apart; the second and third come as two requests.
    const Pacing p = pacingOf({0, 40, 41.5, 80, 83, 160});
    EXPECT_EQ(p.updates, 4);
    // Gaps run from the first drawing of one update to the first of the next: 40, 40 and 80.
    // Measured from an update's last drawing they would sum to 155.5, not 160.
    EXPECT_DOUBLE_EQ(p.meanMs, 160.0 / 3);
    // The population deviation, dividing by the 3 gaps: sqrt((13.33² + 13.33² + 26.67²) / 3).
    // Dividing by 2 would give 23.09.
    EXPECT_NEAR(p.sdMs, 18.856, 0.001);
    EXPECT_EQ(p.longGaps, 1);
}

TEST(Pacing, FewerThanTwoUpdatesHaveNoGaps) {
    // In the last list each drawing comes 1 ms after the one before, so all three make one update.
    for (const std::vector<double>& drawn : {std::vector<double>{}, {5}, {5, 6, 7}}) {
        const Pacing p = pacingOf(drawn);
        EXPECT_EQ(p.updates, drawn.empty() ? 0 : 1);
        EXPECT_EQ(p.meanMs, 0);
        EXPECT_EQ(p.longGaps, 0);
    }
}

TEST(Switches, RatesPerThreadInTheOrderTheyWereMade) {
    // Thread 12 was born between the readings, 11 died.
    const ThreadSwitches before{{10, 100}, {11, 50}, {13, 7}};
    const ThreadSwitches after{{10, 300}, {12, 40}, {13, 27}};
    const auto rates = switchesPerSecond(before, after, 2.0);
    EXPECT_DOUBLE_EQ(rates.at("thread 0"), 100);
    // Thread 12 has no earlier count and starts from 0: 40 / 2 s. Thread 11 takes no number, so 13
    // is "thread 2".
    EXPECT_DOUBLE_EQ(rates.at("thread 1"), 20);
    EXPECT_DOUBLE_EQ(rates.at("thread 2"), 10);
    // The sum of the three rates above; the 50 switches of thread 11 add and subtract nothing.
    EXPECT_DOUBLE_EQ(rates.at("all"), 130);
    EXPECT_EQ(rates.size(), 4u);
}

TEST(Switches, ReadsEveryThreadOfThisProcessByKind) {
    const ThreadSwitches sleptBefore = threadSwitches(getpid(), Switch::Slept);
    const ThreadSwitches preemptedBefore = threadSwitches(getpid(), Switch::Preempted);
    usleep(1000);  // a sleep and a wake-up for sure
    const ThreadSwitches slept = threadSwitches(getpid(), Switch::Slept);
    // Fatal on failure, because at() below throws for a missing key.
    ASSERT_EQ(slept.count(getpid()), 1u) << "the main thread's id is the process's";
    EXPECT_GT(slept.at(getpid()), sleptBefore.at(getpid()));
    // Only presence is checked: whether a thread gets preempted is up to the scheduler.
    EXPECT_EQ(preemptedBefore.count(getpid()), 1u);
    EXPECT_TRUE(threadSwitches(-1, Switch::Slept).empty());
}

}  // namespace
