/*
 * Runs a program in a process group of its own, with its standard streams redirected, and follows
 * it to its end. start() forks and then blocks on a close-on-exec pipe: end of file means the exec
 * worked, an errno value means it did not. poll(), waitForExit() and stop() share pid_ and
 * status_: whichever reaps the child stores how it ended, and later calls return that without
 * asking the kernel again.
 */
#include "harness/child_process.h"

#include "harness/wait.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The pointers lead into the caller's strings, which must outlive the result. start() builds both
// lists before the fork, as the child must not allocate; the closing null is what execvpe stops
// at.
std::vector<char*> cStrings(const std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (const std::string& s : strings) result.push_back(const_cast<char*>(s.c_str()));
    result.push_back(nullptr);
    return result;
}

// Tells the parent why the child could not start, and ends the child.
[[noreturn]] void failChild(int report) {
    // Saved first, since write may change errno itself.
    const int err = errno;
    (void)!write(report, &err, sizeof err);
    // Unlike exit, this runs none of the handlers and flushes none of the buffers copied from the
    // parent, so nothing is printed twice.
    _exit(127);
}

// Runs in the forked child: only calls that are safe between fork and exec.
[[noreturn]] void execChild(const SpawnOptions& options, char* const* argv, char* const* envp,
                            pid_t parent, int report) {
    setpgid(0, 0);
    // The test process may be killed before its destructors run.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) failChild(report);
    if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0) failChild(report);
    const int in = open("/dev/null", O_RDONLY);
    const char* outPath = options.stdoutPath.empty() ? "/dev/null" : options.stdoutPath.c_str();
    const char* errPath = options.stderrPath.empty() ? "/dev/null" : options.stderrPath.c_str();
    // Opened after the chdir, so a relative path is taken from workDir.
    const int out = open(outPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) failChild(report);
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) failChild(report);
    // Clears close-on-exec; the descriptor keeps its number, so an argument can name it.
    if (options.passFd >= 0 && fcntl(options.passFd, F_SETFD, 0) != 0) failChild(report);
    execvpe(argv[0], argv, envp);
    failChild(report);
}

ExitStatus fromWaitStatus(int status) {
    ExitStatus result;
    if (WIFEXITED(status)) {
        result.kind = ExitStatus::Kind::Exited;
        result.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.kind = ExitStatus::Kind::Signalled;
        result.signal = WTERMSIG(status);
    }
    return result;
}

}  // namespace

std::string ExitStatus::describe() const {
    switch (kind) {
        case Kind::Exited: return "exit code " + std::to_string(code);
        case Kind::Signalled:
            return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
        case Kind::Running: break;
    }
    return "still running";
}

ChildProcess::~ChildProcess() { stop(std::chrono::milliseconds(1000)); }

bool ChildProcess::start(const SpawnOptions& options, std::string* error) {
    if (options.argv.empty()) {
        *error = "no program given";
        return false;
    }
    std::vector<char*> argv = cStrings(options.argv);
    std::vector<char*> envp = cStrings(options.env);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // Taken before the fork: if the parent dies before the child has asked for its death signal,
    // getppid() no longer matches and the child gives up.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("fork: ") + std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (pid == 0) {
        close(report[0]);
        execChild(options, argv.data(), envp.data(), parent, report[1]);
    }
    // Both sides set the group, so a signal to it right away cannot miss the child.
    setpgid(pid, pid);
    pid_ = pid;
    status_ = ExitStatus();
    // The parent's copy of the write end must go before the read, or end of file would never come.
    close(report[1]);
    int childErrno = 0;
    ssize_t n;
    do {
        n = read(report[0], &childErrno, sizeof childErrno);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n > 0) {
        *error = "cannot run " + options.argv[0] + ": " + std::strerror(childErrno);
        // The child is already on its way to _exit, so this is mainly to reap it.
        stop(std::chrono::milliseconds(0));
        return false;
    }
    return true;
}

ExitStatus ChildProcess::poll() {
    if (pid_ <= 0 || status_.kind != ExitStatus::Kind::Running) return status_;
    int status = 0;
    // waitpid gives 0 while the child runs, which leaves status_ as it was.
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = fromWaitStatus(status);
    return status_;
}

ExitStatus ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    waitFor([this] { return poll().kind != ExitStatus::Kind::Running; }, timeout);
    return status_;
}

ExitStatus ChildProcess::stop(std::chrono::milliseconds grace) {
    if (pid_ <= 0) return status_;
    // Signals go to the group only while its leader is not reaped: until then the
    // group id cannot belong to anyone else.
    if (poll().kind == ExitStatus::Kind::Running) {
        kill(-pid_, SIGTERM);
        if (waitForExit(grace).kind == ExitStatus::Kind::Running) {
            kill(-pid_, SIGKILL);
            int status = 0;
            // This wait has no timeout, because SIGKILL cannot be caught or ignored.
            if (waitpid(pid_, &status, 0) == pid_) status_ = fromWaitStatus(status);
        }
    }
    // From here a second stop(), such as the destructor's, sends no signal and just returns the
    // stored status.
    pid_ = -1;
    return status_;
}
