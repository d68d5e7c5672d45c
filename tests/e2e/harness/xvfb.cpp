/*
 * Runs an Xvfb child and learns from a pipe which display number it chose. start() gives the child
 * the write end, drops its own copy and reads up to the newline; display() is set only once that
 * has worked. The destructor stops the child, so the display lasts no longer than its object.
 */
#include "harness/xvfb.h"

#include <signal.h>

#include "harness/files.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace {

constexpr std::chrono::milliseconds kStartTimeoutMs{15000};

std::vector<std::string> currentEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    return env;
}

// Reads the line "N\n" that -displayfd writes once the server is ready. Empty when
// the server closes the pipe first (it failed) or the time runs out.
std::string readDisplayNumber(int fd) {
    // One deadline for the whole line: each pass polls for what is left of it, so neither signals
    // nor single bytes stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeoutMs;
    std::string number;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return "";
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return "";
        // One byte for each successful poll, so read() does not block past the deadline.
        char c;
        const ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return "";
        if (c == '\n') return number;
        number += c;
    }
}

}  // namespace

Xvfb::~Xvfb() { server_.stop(std::chrono::milliseconds(3000)); }

// kill() takes a pid of 0 or below as a group of processes, so nothing is sent before the server
// has started.
bool Xvfb::signal(int sig) { return server_.started() && kill(server_.pid(), sig) == 0; }

bool Xvfb::start(const std::string& logPath, std::string* error) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    SpawnOptions options;
    const std::string screen = std::to_string(width_) + "x" + std::to_string(height_) + "x24";
    options.argv = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen,
                    "-nolisten", "tcp", "-noreset"};
    options.env = currentEnvironment();
    options.stdoutPath = logPath;
    options.stderrPath = logPath;
    options.passFd = ready[1];
    const bool started = server_.start(options, error);
    // The child must hold the last write end: with this copy open, a server that dies early would
    // give no end of file, and the read would last the full 15 s.
    close(ready[1]);
    const std::string number = started ? readDisplayNumber(ready[0]) : "";
    close(ready[0]);
    if (!started) return false;
    if (number.empty()) {
        *error = "Xvfb did not get ready (" + server_.stop(std::chrono::milliseconds(1000)).describe() +
                 "); its log:\n" + fileText(logPath);
        return false;
    }
    display_ = ":" + number;
    return true;
}
