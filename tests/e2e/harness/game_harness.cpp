/*
 * Runs the game in a temporary folder, normally on a virtual X display of its own, and drives it
 * from outside. start() stages the data and the sound settings, brings up the server, the client
 * connection and, if asked, a window manager, and launches the game last, since each step relies
 * on those before it. Input and capture calls go through windowOpen(), which finds the window when
 * first needed, and they report failure or give an empty result without one. Points are given in
 * the game's own pixels and mapped to the window by frameScale_, frameLeft_ and frameTop_.
 */
#include "harness/game_harness.h"

#include <signal.h>

#include "harness/datafile_writer.h"
#include "harness/files.h"
#include "harness/wait.h"
#include "draw/font.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

extern char** environ;

namespace fs = std::filesystem;

namespace {
// How long a window manager gets to take a window of the harness's own.
constexpr std::chrono::milliseconds kProbePatienceMs{1000};

// Until the data tools make the real font: object 22 a font, the rest data.
std::string standInFontDatafile() {
    // The fillers take the places from 0 up to kFontObject - 1, so the font pushed next lands
    // exactly on kFontObject.
    std::vector<DatafileObject> objects(kFontObject, dataObject("stand-in"));
    objects.push_back(frameFontObject(' ', '~', 9, 16));
    return datafileBytes(objects);
}

// How long the menu waits before it plays by itself when a test does not say: longer
// than any test sits in the menu.
constexpr int kDefaultIdleSeconds = 3600;

// A given list becomes the whole environment except for DISPLAY, so HOME and the idle time are
// then the test's own business. Otherwise the test process's environment is copied with the
// variables below replaced.
std::vector<std::string> gameEnvironment(const std::string& display, const std::string& home,
                                         const std::optional<std::vector<std::string>>& given,
                                         const std::string& configHome, int idleSeconds,
                                         const std::string& dataHome = "") {
    std::vector<std::string> env;
    if (given) {
        for (const std::string& e : *given)
            if (e.rfind("DISPLAY=", 0) != 0) env.push_back(e);
    } else {
        for (char** e = environ; *e; ++e) {
            // Old entries are dropped rather than followed by new ones, as with two of a name it
            // is open which one a program reads. The XDG folders go even when nothing replaces
            // them, which keeps the user's own settings out of the run.
            const bool replaced = std::strncmp(*e, "DISPLAY=", 8) == 0 ||
                                  std::strncmp(*e, "ENCLOSE_IDLE_SECONDS=", 21) == 0 ||
                                  std::strncmp(*e, "HOME=", 5) == 0 ||
                                  std::strncmp(*e, "XDG_CONFIG_HOME=", 16) == 0 ||
                                  std::strncmp(*e, "XDG_DATA_HOME=", 14) == 0;
            if (!replaced) env.emplace_back(*e);
        }
        env.push_back("HOME=" + home);
        if (!configHome.empty()) env.push_back("XDG_CONFIG_HOME=" + configHome);
        if (!dataHome.empty()) env.push_back("XDG_DATA_HOME=" + dataHome);
        // Zero or less means the test did not choose: 0 becomes 3600, while 5 stays 5.
        env.push_back("ENCLOSE_IDLE_SECONDS=" +
                      std::to_string(idleSeconds > 0 ? idleSeconds : kDefaultIdleSeconds));
    }
    // With an empty display the game gets no DISPLAY at all, not an empty one.
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    return env;
}

// The text of an ALSA configuration that takes over the default device. Discarded plays into the
// null device, Recorded also writes the raw samples to the file, and NoDevice leaves the switch
// for a hardware card, whose opening fails where there is no card 31.
std::string asoundrc(GameOptions::Audio audio, const std::string& recording) {
    switch (audio) {
        case GameOptions::Audio::Discarded:
            return "pcm.!default { type null }\n";
        case GameOptions::Audio::Recorded:
            // plug converts whatever the library plays into the samples' own format.
            return "pcm.!default {\n"
                   "  type plug\n"
                   "  slave {\n"
                   "    pcm { type file slave.pcm \"null\" file \"" + recording + "\" format \"raw\" }\n"
                   "    format S16_LE\n"
                   "    channels 1\n"
                   "    rate 22050\n"
                   "  }\n"
                   "}\n";
        case GameOptions::Audio::NoDevice:
            break;
    }
    return "pcm.!default { type hw card 31 device 0 }\nctl.!default { type hw card 31 }\n";
}

// Every thread of pid and of its children: name, state and the kernel function it
// sleeps in, to tell a start-up that hangs from one that is only slow.
std::string threadReport(pid_t pid) {
    std::string report;
    const std::string proc = "/proc/" + std::to_string(pid);
    // With the error code, a process that is already gone gives an empty report instead of an
    // exception.
    std::error_code ignored;
    for (const auto& task : std::filesystem::directory_iterator(proc + "/task", ignored)) {
        const std::string t = task.path().string();
        std::string stat = fileText(t + "/stat");
        // The state letter follows the command name, which stands in parentheses and may hold a
        // ')' itself, so the last one is sought: "7 (a) b) S 1" gives "S".
        const size_t paren = stat.rfind(')');
        const std::string state = paren == std::string::npos ? "?" : stat.substr(paren + 2, 1);
        std::string comm = fileText(t + "/comm");
        if (!comm.empty() && comm.back() == '\n') comm.pop_back();
        report += "  " + task.path().filename().string() + " " + comm + " " + state + " " +
                  fileText(t + "/wchan") + "\n";
    }
    std::istringstream children(fileText(proc + "/task/" + std::to_string(pid) + "/children"));
    for (pid_t child; children >> child;) report += threadReport(child);
    return report;
}
}  // namespace

// frameScale_ reads options_, not the parameter, which has been moved from by then. This needs
// options_ to be declared before frameScale_ in the class.
GameHarness::GameHarness(GameOptions options)
    : options_(std::move(options)), frameScale_(options_.scale) {}

// Clients end before the server they are connected to, and the folder goes last because the
// processes keep their logs and working files in it. root_ is empty when start() never got as far
// as making it.
GameHarness::~GameHarness() {
    game_.stop(std::chrono::milliseconds(1000));
    windowManager_.stop(std::chrono::milliseconds(1000));
    x_.reset();
    xvfb_.reset();
    if (!root_.empty()) {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
}

bool GameHarness::start(std::string* error) {
    const fs::path base = getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp";
    std::string pattern = (base / "enclose-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        *error = "cannot make a folder under " + base.string() + ": " + std::strerror(errno);
        return false;
    }
    root_ = pattern;
    workDir_ = root_ + "/game";
    // The data comes first because it creates workDir_, which the change of owner below needs.
    if (!stageData(error) || !stageAudio(error)) return false;
    if (options_.runAs) {
        // The other user must reach the working folder and write into it.
        const auto [uid, gid] = *options_.runAs;
        // mkdtemp makes the folder with mode 0700, which would keep the other user out. Only the
        // working folder itself changes hands: files already copied into it keep their owner.
        if (chmod(root_.c_str(), 0755) != 0 || chown(workDir_.c_str(), uid, gid) != 0) {
            *error = "cannot open " + root_ + " to the game's user: " + std::strerror(errno);
            return false;
        }
    }

    // Without a server the game is still started, with whatever display name the test chose. x_
    // then stays null, so the calls that need a window fail at once.
    std::string display = options_.display ? "" : options_.displayWithoutServer;
    if (options_.display) {
        xvfb_ = std::make_unique<Xvfb>(options_.screenWidthPx, options_.screenHeightPx);
        if (!xvfb_->start(root_ + "/xvfb.log", error)) return false;
        display = xvfb_->display();
        // Connected before the game starts, so its window's mapping is seen.
        x_ = std::make_unique<XClient>();
        if (!x_->open(display, error)) return false;
        if (options_.windowManager && !startWindowManager(display, error)) return false;
        if (options_.pointerAt) x_->moveToScreen(options_.pointerAt->first, options_.pointerAt->second);
    }
    return startGame(display, error);
}

// Keeps the folder and the display, so the new run finds the files the last one wrote, such as its
// scores.
bool GameHarness::restartGame(std::string* error) {
    game_.stop(std::chrono::milliseconds(1000));
    // The old id belonged to the game just stopped; cleared, it makes windowOpen() search again.
    window_ = 0;
    if (x_ && options_.pointerAt) x_->moveToScreen(options_.pointerAt->first, options_.pointerAt->second);
    return startGame(display(), error);
}

bool GameHarness::startGame(const std::string& display, std::string* error) {
    SpawnOptions spawn;
    // setpriv changes the user and then executes the game in its own place, so the process id that
    // game_ holds is the game's and signals reach it directly. Without --clear-groups the game
    // would keep the supplementary groups of the test's user.
    if (options_.runAs)
        spawn.argv = {"setpriv", "--reuid=" + std::to_string(options_.runAs->first),
                      "--regid=" + std::to_string(options_.runAs->second), "--clear-groups"};
    spawn.argv.push_back(options_.binary.empty() ? ENCLOSE_GAME_BINARY : options_.binary);
    spawn.argv.insert(spawn.argv.end(), options_.args.begin(), options_.args.end());
    spawn.workDir = workDir_;
    spawn.env = gameEnvironment(display, homeDir(), options_.environment, options_.configHome,
                                options_.idleSeconds, options_.dataHome);
    // The faked clock is preloaded into the game itself rather than through the faketime
    // program: that one names a semaphore after its own process number and leaves it
    // behind when stopped, so a later one given the same number failed to start. "@"
    // starts the clock at that moment and lets it run, so the game's timers run; the
    // threaded build of the library, for the game's threads.
    if (!options_.startTime.empty()) {
        // Added after gameEnvironment(), so the faked clock also works with an environment given
        // whole by the test.
        spawn.env.push_back("LD_PRELOAD=" ENCLOSE_FAKETIME_LIBRARY);
        spawn.env.push_back("FAKETIME=@" + options_.startTime);
    }
    spawn.stdoutPath = root_ + "/stdout.txt";
    spawn.stderrPath = root_ + "/stderr.txt";
    return game_.start(spawn, error);
}

bool GameHarness::startWindowManager(const std::string& display, std::string* error) {
    SpawnOptions spawn;
    spawn.argv = {"openbox", "--sm-disable"};
    // Starts from the test's environment but with the harness's HOME, so the user's own openbox
    // settings do not change how windows behave. The 0 only selects the default idle time, which
    // matters to the game alone.
    spawn.env = gameEnvironment(display, homeDir(), std::nullopt, "", 0);
    spawn.stdoutPath = spawn.stderrPath = root_ + "/wm.log";
    if (!windowManager_.start(spawn, error)) return false;
    // openbox names itself before it looks after new windows, and a window mapped in
    // between is never shown: a window of the harness's own tells when it does.
    if (waitFor([this] { return x_->windowManagerRuns(); }, kTimeoutMs) &&
        waitFor([this] { return x_->windowManagerTakes(kProbePatienceMs); }, kTimeoutMs))
        return true;
    *error = "the window manager did not take the screen: " + fileText(root_ + "/wm.log");
    return false;
}

bool GameHarness::stageAudio(std::string* error) {
    std::error_code ec;
    fs::create_directories(homeDir(), ec);
    // ALSA looks for this file under HOME, so the folder must be the one gameEnvironment() hands
    // out. A test that gives its own environment has to set HOME to match.
    if (ec || !writeFile(homeDir() + "/.asoundrc", asoundrc(options_.audio, audioPath()))) {
        *error = "cannot write the game's .asoundrc";
        return false;
    }
    return true;
}

// Fills the working folder in layers, later ones winning: the game's data, then extraFiles, then
// the test's prepare step, then the choice of font file.
bool GameHarness::stageData(std::string* error) {
    std::error_code ec;
    // Here the folder stays empty: extraFiles, prepare and fontFile are not applied.
    if (!options_.stageData) {
        fs::create_directories(workDir_, ec);
        if (!ec) return true;
        *error = "cannot make " + workDir_ + ": " + ec.message();
        return false;
    }
    // Made even if the data has no such folder, because the font file is written into it below.
    fs::create_directories(fs::path(workDir_) / "pics", ec);
    for (const char* folder : {"pics", "mice", "sounds", "demo"}) {
        const fs::path from = fs::path(ENCLOSE_DATA_DIR) / folder;
        // Once a copy has failed the others are skipped, as a later success would clear ec and
        // hide the failure. Folders the data does not have are passed over.
        if (!ec && fs::is_directory(from))
            fs::copy(from, fs::path(workDir_) / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    }
    if (ec) {
        *error = "cannot copy the game data: " + ec.message();
        return false;
    }
    for (const auto& [path, bytes] : options_.extraFiles) {
        // writeFile() makes no folders, so the path's parent must be among those already copied.
        if (!writeFile(workDir_ + "/" + path, bytes)) {
            *error = "cannot write " + path + " into the working folder";
            return false;
        }
    }
    if (options_.prepare && !options_.prepare(workDir_)) {
        *error = "cannot prepare the working folder";
        return false;
    }
    const std::string fontPath = workDir_ + "/pics/fonts.dat";
    switch (options_.fontFile) {
        case GameOptions::FontFile::Generated:
            if (fs::exists(fontPath)) return true;
            if (writeFile(fontPath, standInFontDatafile())) return true;
            break;
        case GameOptions::FontFile::Missing:
            // Removing a file that is not there counts as success, so ec is set only by a real
            // failure.
            fs::remove(fontPath, ec);
            if (!ec) return true;
            break;
        case GameOptions::FontFile::Custom:
            if (writeFile(fontPath, options_.customFontBytes)) return true;
            break;
    }
    *error = "cannot prepare " + fontPath;
    return false;
}

bool GameHarness::waitForWindow(std::chrono::milliseconds timeout) {
    if (!x_) return false;
    const bool found = waitFor(
        [this] {
            // Kept in the member, so the calls that follow use the window found here.
            window_ = findWindow();
            return window_ != 0;
        },
        timeout);
    if (found) {
        // A test that placed the pointer itself gets no focus set for it.
        if (!options_.pointerAt) x_->focus(window_);
    } else {
        std::fprintf(stderr, "no game window after %lld ms; the game: %s\n%s--- its stderr:\n%s",
                     static_cast<long long>(timeout.count()), game_.poll().describe().c_str(),
                     threadReport(game_.pid()).c_str(), stderrText().c_str());
    }
    return found;
}

// Searches by size alone, and gives 0 when nothing matches. A width or height from the options is
// taken as it is, while the game's usual size is multiplied by the scale, so a scale of 2 looks
// for a window twice as wide and high.
WindowId GameHarness::findWindow() {
    return x_->findTopLevel(
        options_.windowWidthPx ? options_.windowWidthPx : kWindowWidthPx * options_.scale,
        options_.windowHeightPx ? options_.windowHeightPx : kWindowHeightPx * options_.scale);
}

// Tells the harness where the game now draws its picture within the window; the game itself is not
// touched. With scale 2, left 40 and top 0, the point (10, 5) is then reached at 40 + 10 * 2 = 60
// and 0 + 5 * 2 = 10.
void GameHarness::frameShownAt(int scale, int left, int top) {
    frameScale_ = scale;
    frameLeft_ = left;
    frameTop_ = top;
}

std::optional<WindowPlace> GameHarness::windowPlace() {
    if (!windowOpen()) return std::nullopt;
    return x_->place(window_);
}

bool GameHarness::focusElsewhere() {
    if (!windowOpen()) return false;
    x_->focusRoot();
    return true;
}

bool GameHarness::focusBack() {
    if (!windowOpen()) return false;
    x_->focus(window_);
    return true;
}

bool GameHarness::windowOpen() {
    if (!x_) return false;
    // Searched for only while no id is known. A found id is kept until a restart, signalDisplay()
    // or another waitForWindow() resets it, but whether it is viewable is asked every time.
    if (!window_) window_ = findWindow();
    return window_ && x_->isViewable(window_);
}

bool GameHarness::moveTo(int x, int y) {
    if (!windowOpen()) return false;
    x_->moveTo(window_, frameLeft_ + x * frameScale_, frameTop_ + y * frameScale_);
    return true;
}

bool GameHarness::clickAt(int x, int y, int button) {
    if (!windowOpen()) return false;
    x_->click(window_, frameLeft_ + x * frameScale_, frameTop_ + y * frameScale_, button);
    return true;
}

bool GameHarness::pressKey(unsigned long keysym, std::chrono::milliseconds hold) {
    // The window is only checked for, not passed on: after focusElsewhere() the key is still sent,
    // though the game's window no longer has the focus.
    return windowOpen() && x_->pressKey(keysym, hold);
}

bool GameHarness::pressSpareKey(unsigned long keysym) {
    return windowOpen() && x_->pressSpareKey(keysym);
}

bool GameHarness::pressButton(int button, std::chrono::milliseconds hold) {
    if (!windowOpen()) return false;
    // Presses wherever the pointer is now, so call moveTo() first when the place matters.
    x_->press(button, hold);
    return true;
}

// The check comes first because pid() is -1 without a game, and kill with -1 would signal every
// process the test may reach.
bool GameHarness::signalGame(int sig) { return game_.started() && kill(game_.pid(), sig) == 0; }

std::optional<long> GameHarness::peakResidentKb() {
    if (!game_.started()) return std::nullopt;
    std::istringstream status(fileText("/proc/" + std::to_string(game_.pid()) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return std::nullopt;
}

bool GameHarness::signalDisplay(int sig) {
    // The connection is dropped before the server is signalled, so the harness is not left talking
    // to a stopped or dead one. Afterwards every call that needs the window fails, while
    // signalGame() and waitForExit() still work.
    x_.reset();
    window_ = 0;
    return xvfb_ && xvfb_->signal(sig);
}

bool GameHarness::closeWindow() { return windowOpen() && x_->requestClose(window_); }

std::optional<Rgb> GameHarness::windowPixel(int x, int y) {
    if (!windowOpen()) return std::nullopt;
    return x_->pixel(window_, frameLeft_ + x * frameScale_, frameTop_ + y * frameScale_);
}

// The whole window in its real pixels, borders around the picture included; capture() below asks
// for the game's own frame instead, which is what the screen checks compare.
Image GameHarness::captureWindow() { return windowOpen() ? x_->capture(window_) : Image(); }

Image GameHarness::capture() {
    return windowOpen() ? x_->capture(window_, frameScale_, frameLeft_, frameTop_,
                                      kWindowWidthPx, kWindowHeightPx)
                        : Image();
}

bool GameHarness::screenshot(const std::string& path) { return savePng(capture(), path); }

ExitStatus GameHarness::waitForExit(std::chrono::milliseconds timeout) {
    const ExitStatus status = game_.waitForExit(timeout);
    // Reported while the game is still alive, since its threads can no longer be read once it has
    // been stopped.
    if (status.kind == ExitStatus::Kind::Running)
        std::fprintf(stderr, "the game still runs after %lld ms:\n%s",
                     static_cast<long long>(timeout.count()), threadReport(game_.pid()).c_str());
    return status;
}

bool GameHarness::sawWindowMapped(int width, int height) {
    if (!x_) return false;
    for (const WindowSize& size : x_->mappedTopLevels())
        if (size.width == width && size.height == height) return true;
    return false;
}

int GameHarness::windowsSized(int width, int height) {
    return x_ ? x_->topLevelsSized(width, height) : 0;
}

// Can be read while the game runs. restartGame() empties this file and the one for stderr, so read
// them before restarting.
std::string GameHarness::stdoutText() const { return fileText(root_ + "/stdout.txt"); }

std::string GameHarness::stderrText() const { return fileText(root_ + "/stderr.txt"); }
