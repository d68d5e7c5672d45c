/*
 * Reduces raw measurements to figures: the spread of samples, the evenness of screen updates, and
 * how often a process's threads are switched. The switch rates need two calls of threadSwitches()
 * with the same kind, one at each end of the measured span, whose results go to
 * switchesPerSecond().
 */
#include "figures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

Spread spreadOf(std::vector<double> samples) {
    Spread s;
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    s.min = samples.front();
    s.max = samples.back();
    // An even count takes the mean of the middle two: 1, 2, 4, 9 gives 3.
    s.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    // The nearest rank, counted from 1, without interpolation: 10 samples give ceil(9.5) = 10, the
    // largest.
    const size_t rank = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(n)));
    s.p95 = samples[std::max<size_t>(rank, 1) - 1];
    return s;
}

Pacing pacingOf(const std::vector<double>& drawnAtMs) {
    Pacing p;
    std::vector<double> starts;
    double last = 0;
    for (size_t i = 0; i < drawnAtMs.size(); ++i) {
        // Measured from the previous draw, not from the update's first one, so a chain of close
        // draws is one update however long it lasts. With a limit of 5 ms, draws at 0, 3, 6 and 40
        // would start updates at 0 and 40. The times must be in ascending order.
        if (i == 0 || drawnAtMs[i] - last >= Pacing::kSameUpdateMs) starts.push_back(drawnAtMs[i]);
        last = drawnAtMs[i];
    }
    p.updates = static_cast<int>(starts.size());
    if (starts.size() < 2) return p;
    std::vector<double> gaps;
    for (size_t i = 1; i < starts.size(); ++i) gaps.push_back(starts[i] - starts[i - 1]);
    double sum = 0;
    for (double g : gaps) sum += g;
    p.meanMs = sum / static_cast<double>(gaps.size());
    double squares = 0;
    for (double g : gaps) squares += (g - p.meanMs) * (g - p.meanMs);
    // Divides by the number of gaps, not one less: gaps of 30 and 50 ms give a mean of 40 and a
    // deviation of 10.
    p.sdMs = std::sqrt(squares / static_cast<double>(gaps.size()));
    p.longGaps = static_cast<int>(
        std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > Pacing::kLongGapMs; }));
    return p;
}

ThreadSwitches threadSwitches(pid_t pid, Switch kind) {
    const std::string wanted =
        kind == Switch::Slept ? "voluntary_ctxt_switches:" : "nonvoluntary_ctxt_switches:";
    ThreadSwitches threads;
    std::error_code ec;
    // With the error code, a process that is already gone gives an empty result instead of an
    // exception.
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream status(task.path() / "status");
        long long switches = 0;
        bool counted = false;
        for (std::string line; std::getline(status, line);) {
            std::istringstream fields(line);
            std::string key;
            fields >> key;
            if (key == wanted) {
                fields >> switches;
                counted = true;
            }
        }
        // A thread that ended before its file was read is left out, not counted as zero.
        if (counted) threads[std::stoi(task.path().filename().string())] = switches;
    }
    return threads;
}

std::map<std::string, double> switchesPerSecond(const ThreadSwitches& before,
                                                const ThreadSwitches& after, double spanSeconds) {
    std::map<std::string, double> rates;
    double all = 0;
    int order = 0;
    // Thread ids grow as threads are made, and the map is sorted by them.
    for (const auto& [tid, now] : after) {
        const auto was = before.find(tid);
        // A thread born meanwhile counts from nothing.
        const long long from = was == before.end() ? 0 : was->second;
        // A count going from 100 to 160 in 2 seconds gives 30; the span must be above zero. A
        // thread missing from after adds nothing, not even to the total.
        const double rate = static_cast<double>(now - from) / spanSeconds;
        rates["thread " + std::to_string(order++)] = rate;
        all += rate;
    }
    rates["all"] = all;
    return rates;
}
