#pragma once

#include <chrono>
#include <thread>

constexpr std::chrono::milliseconds kPollIntervalMs{20};

// Checks `ready` every 20 ms until it holds or `timeout` has passed; true when it
// held. The last check falls at the deadline, so a slow machine gets the full time.
template <class Predicate>
bool waitFor(Predicate ready, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (ready()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollIntervalMs);
    }
}
