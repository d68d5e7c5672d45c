/*
 * Writes the program's lines to the two standard streams; tell passes each cause through a shared
 * set under a mutex, while say keeps no state.
 */
#include "report/report.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace {
std::mutex told_mutex;
std::set<std::string>& toldCauses() {
    static std::set<std::string> causes;
    return causes;
}
}  // namespace

void say(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void tell(const std::string& line, const std::string& cause) {
    {
        const std::lock_guard<std::mutex> lock(told_mutex);
        // insert tests and marks the cause in one step, so of two threads with the same cause just
        // one goes on to print.
        if (!toldCauses().insert(cause.empty() ? line : cause).second) return;
    }
    std::fprintf(stderr, "enclose: %s\n", line.c_str());
    std::fflush(stderr);
}

std::string shortPath(const std::string& path) {
    if (path.size() <= kLongestPathChars) return path;
    constexpr std::size_t kDots = 3;
    // With a limit of 120, head is 117 / 2 = 58 and tail takes the odd character, 59.
    const std::size_t head = (kLongestPathChars - kDots) / 2;
    const std::size_t tail = kLongestPathChars - kDots - head;
    return path.substr(0, head) + "..." + path.substr(path.size() - tail);
}
