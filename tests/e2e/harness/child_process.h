#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// How a child process ended, or that it has not yet.
struct ExitStatus {
    enum class Kind { Running, Exited, Signalled };
    Kind kind = Kind::Running;
    int code = 0;    // exit code when Exited
    int signal = 0;  // signal number when Signalled

    // "exit code 0", "killed by signal 11 (Segmentation fault)" or "still running":
    // compared as text, a failed expectation reads well.
    std::string describe() const;
};

struct SpawnOptions {
    std::vector<std::string> argv;  // argv[0] is looked up on PATH
    std::string workDir;            // empty: the caller's
    std::vector<std::string> env;   // the child's whole environment, "NAME=value"
    std::string stdoutPath;         // empty: /dev/null
    std::string stderrPath;         // empty: /dev/null
    int passFd = -1;                // one descriptor the child keeps open
};

// A child process in a process group of its own. The destructor ends the whole
// group and reaps the child, so nothing outlives a test that fails or returns
// early; the child also dies with the test process if that is killed.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Forks and executes; false with a reason when the program cannot be run.
    bool start(const SpawnOptions& options, std::string* error);

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }

    // The status now, without waiting.
    ExitStatus poll();
    // Polls until the child ends or the timeout passes (then Kind::Running).
    ExitStatus waitForExit(std::chrono::milliseconds timeout);
    // SIGTERM to the group, SIGKILL after `grace`, then reaps. Returns how it ended.
    ExitStatus stop(std::chrono::milliseconds grace);

private:
    pid_t pid_ = -1;
    ExitStatus status_;
};
