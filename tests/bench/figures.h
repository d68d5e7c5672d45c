#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

// min / median / p95 / max of samples (ms); all 0 without samples. The median of an
// even count is the mean of the middle two; p95 is the nearest-rank one, the smallest
// sample that at least 95 % of the samples do not exceed.
struct Spread {
    double min = 0, median = 0, p95 = 0, max = 0;
};
Spread spreadOf(std::vector<double> samples);

// The gaps between window updates, from the moments the window was drawn on (ms, in
// order). Drawings less than kSameUpdateMs after the one before belong to the same
// update: a frame reaches the server as several requests.
struct Pacing {
    static constexpr double kSameUpdateMs = 4;
    static constexpr double kLongGapMs = 60;
    int updates = 0;
    double meanMs = 0, sdMs = 0;
    int longGaps = 0;  // gaps over kLongGapMs
};
Pacing pacingOf(const std::vector<double>& drawnAtMs);

// Context switches of each thread of a process, from /proc, of one kind: Slept, a thread
// that went to sleep and was woken (a wake-up); Preempted, a running thread that another
// took the core from (as the X server does when a flush wakes it on the same core).
// Keyed by thread id; threads gone meanwhile are missing.
enum class Switch { Slept, Preempted };
using ThreadSwitches = std::map<pid_t, long long>;
ThreadSwitches threadSwitches(pid_t pid, Switch kind);
// Switches per second of each thread between two readings span seconds apart, labelled
// "thread N" in the order the threads were made (0 the main one), and of the whole
// process as "all".
std::map<std::string, double> switchesPerSecond(const ThreadSwitches& before,
                                                const ThreadSwitches& after, double spanSeconds);
