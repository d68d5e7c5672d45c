/*
 * Gives the benchmark a temporary folder, an X server and the means to start programs there and
 * find their windows. Stage::start() must succeed before launch() or waitForWindow(), which use
 * the server and the connection it opens. The signal handler only stores a number; rest() and
 * waitUntil() look at it between short sleeps, so the program can end in the normal way and run
 * its destructors.
 */
#include "bench_stage.h"

#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace {
constexpr std::chrono::milliseconds kWindowTimeoutMs{15000};
constexpr std::chrono::milliseconds kStepMs{10};

volatile sig_atomic_t stopSignal = 0;

void onStop(int sig) { stopSignal = sig; }
}  // namespace

void catchStops() {
    struct sigaction action {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

bool stopAsked() { return stopSignal != 0; }

void rest(std::chrono::milliseconds span) {
    const auto end = BenchClock::now() + span;
    // Sleeps in steps so that a stop is noticed soon: 25 ms become about 10, 10 and 5.
    while (!stopAsked() && BenchClock::now() < end)
        std::this_thread::sleep_for(std::min<BenchClock::duration>(kStepMs, end - BenchClock::now()));
}

bool waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout,
               std::chrono::milliseconds step) {
    const auto deadline = BenchClock::now() + timeout;
    for (;;) {
        // Tested before the stop and the deadline, so even a timeout of zero checks once, and a
        // condition met during the last sleep still counts.
        if (ready()) return true;
        if (stopAsked() || BenchClock::now() >= deadline) return false;
        std::this_thread::sleep_for(step);
    }
}

Stage::~Stage() {
    std::error_code ec;
    // The links to the data go, not what they point at.
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

bool Stage::start(const std::string& dataDir, int screenWidthPx, int screenHeightPx,
                  std::string* error) {
    std::string pattern = (fs::temp_directory_path() / "enclose-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        *error = "cannot make a folder in " + fs::temp_directory_path().string();
        return false;
    }
    // Kept at once, so that the destructor removes the folder even when a later step fails.
    folder_ = pattern;
    std::error_code ec;
    // A relative link target would be looked up from the link's own folder, so the path is made
    // absolute.
    const fs::path data = fs::absolute(dataDir, ec);
    for (const char* name : {"pics", "mice", "sounds"}) {
        if (!fs::is_directory(data / name)) {
            *error = "no " + (data / name).string() + ": run from the repository's root after a build";
            return false;
        }
        fs::create_directory_symlink(data / name, fs::path(folder_) / name, ec);
    }
    xvfb_ = std::make_unique<Xvfb>(screenWidthPx, screenHeightPx);
    return xvfb_->start(folder_ + "/xvfb.log", error) && probe_.open(xvfb_->display(), error);
}

bool Stage::launch(ChildProcess& program, const std::vector<std::string>& argv,
                   std::string* error) {
    SpawnOptions options;
    options.argv = argv;
    options.workDir = folder_;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Finding the prefix at position 0 means the entry starts with it. DISPLAY and HOME are
        // set anew below; an inherited XDG_ variable could still lead a program to the user's own
        // folders.
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("HOME=", 0) != 0 &&
            entry.rfind("XDG_", 0) != 0)
            options.env.push_back(entry);
    }
    options.env.push_back("DISPLAY=" + xvfb_->display());
    options.env.push_back("HOME=" + folder_);
    return program.start(options, error);
}

Window Stage::waitForWindow(ChildProcess& program, int width, int height,
                            const std::vector<Window>& except) {
    Window found = 0;
    waitUntil(
        [&] {
            found = probe_.findTopLevel(width, height, except);
            // A program that has ended can open no window, so the wait stops early; the result is
            // 0 then, as after a timeout or a stop.
            return found != 0 || program.poll().kind != ExitStatus::Kind::Running;
        },
        kWindowTimeoutMs);
    return found;
}
