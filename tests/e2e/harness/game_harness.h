#pragma once

#include "harness/child_process.h"
#include "harness/image.h"
#include "harness/x_client.h"
#include "harness/xvfb.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct GameOptions {
    enum class FontFile {
        Generated,  // the generated pics/fonts.dat (a small stand-in until it exists)
        Missing,    // no pics/fonts.dat at all
        Custom,     // customFontBytes as pics/fonts.dat
    };
    FontFile fontFile = FontFile::Generated;
    std::string customFontBytes;
    // false: the game starts with DISPLAY unset and no X server is started.
    bool display = true;
    // With display false, the DISPLAY the game gets instead of none: a name that no
    // server answers to.
    std::string displayWithoutServer;
    // Written into the working folder before the game starts: a path relative to it
    // and the file's bytes.
    std::vector<std::pair<std::string, std::string>> extraFiles;
    // Called with the working folder after the files above, before the game starts,
    // for what bytes cannot make (pipes, links, folders); false fails the start.
    std::function<bool(const std::string& workDir)> prepare;
    // When set ("2026-01-01 00:00:00"), the game runs with libfaketime, its clock
    // starting at that moment and running on: it seeds its random numbers from the
    // clock, so the same start gives the same balls and pictures.
    std::string startTime;
    // The game's command line after its name.
    std::vector<std::string> args;
    // Where the game's sound goes. Its HOME is a fresh folder whose .asoundrc makes the
    // ALSA default device one of these.
    enum class Audio {
        Discarded,  // ALSA's null device: plays into nothing
        Recorded,   // ALSA's file plugin over null: 16-bit mono at 22050 Hz in audioPath()
        NoDevice,   // a sound card that does not exist
    };
    Audio audio = Audio::Discarded;
    // The X server's screen.
    int screenWidthPx = Xvfb::kWidthPx;
    int screenHeightPx = Xvfb::kHeightPx;
    // The scale the game is expected to show its frame at: the harness finds the window
    // of that size and speaks in frame pixels below (see GameHarness).
    int scale = 1;
    // The size of the window to look for when it is not the frame's at scale (a game
    // that starts full screen); 0: kWindowWidthPx * scale by kWindowHeightPx * scale.
    int windowWidthPx = 0;
    int windowHeightPx = 0;
    // A window manager (openbox) runs in the X server from before the game starts.
    bool windowManager = false;
    // The game to run; empty: the binary the build made.
    std::string binary;
    // false: the working folder starts empty, with no copies of the data.
    bool stageData = true;
    // When set, the game's XDG_CONFIG_HOME: a folder the test keeps across runs, so that
    // a run finds what the one before remembered.
    std::string configHome;
    // When set, the game's XDG_DATA_HOME, where an installed game keeps the player's
    // scores and finds the player's own pictures.
    std::string dataHome;
    // Seconds the menu waits before it plays by itself (ENCLOSE_IDLE_SECONDS); 0: an
    // hour, longer than any test sits in the menu.
    int idleSeconds = 0;
    // The game's whole environment but DISPLAY, "NAME=value"; unset: the test's own,
    // with HOME the run's fresh home folder, and the idle time above.
    std::optional<std::vector<std::string>> environment;
    // When set, the pointer rests at this point of the screen from before the game
    // starts, and waitForWindow leaves it there: the game never sees it move.
    std::optional<std::pair<int, int>> pointerAt;
    // When set, the game runs as this user and group (the test's temporary folders
    // are opened to it, and the working folder given to it).
    std::optional<std::pair<uid_t, gid_t>> runAs;
};

// The real game binary on an X server of its own, in a fresh working folder that
// holds copies of the generated data (pics/, mice/, sounds/, demo/). Its stdout and stderr are
// kept. Everything started here is stopped by process id, and the folder removed,
// when this object goes, whatever the test did. Coordinates below are the game's own
// frame pixels, (0, 0) at the top left of its 640 by 480 frame: at a scale k above 1
// the window is k times larger, a point goes to the top-left pixel of its k by k block
// and a capture keeps that pixel of every block.
class GameHarness {
public:
    static constexpr int kWindowWidthPx = kScreenWidthPx;
    static constexpr int kWindowHeightPx = kScreenHeightPx;
    static constexpr std::chrono::milliseconds kTimeoutMs{15000};

    explicit GameHarness(GameOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Makes the folder, starts the X server and the game. False with a reason.
    bool start(std::string* error);
    // Stops the game and starts it anew on the same X server, window manager and
    // folder, the pointer back at GameOptions::pointerAt when that is set.
    bool restartGame(std::string* error);

    // Waits until the game's window is up, then focuses it for keys (bringing the pointer
    // in, unless GameOptions::pointerAt holds it).
    bool waitForWindow(std::chrono::milliseconds timeout = kTimeoutMs);
    // The frame shows at this scale with its top-left corner at window pixel (left,
    // top) from now on (full screen); the calls below speak in its pixels.
    void frameShownAt(int scale, int left, int top);
    // Where the game's window is on the screen; nothing without it.
    std::optional<WindowPlace> windowPlace();
    // Takes the keyboard focus away from the game's window, and gives it back.
    bool focusElsewhere();
    bool focusBack();
    // True while the game's window is shown. The calls below need it; they look
    // for it themselves, but only waitForWindow waits for it and focuses it.
    bool windowOpen();
    // Pointer and keys, each held down for XClient::kHoldMs. False without a window.
    bool moveTo(int x, int y);
    bool clickAt(int x, int y, int button = 1);
    // A click where the pointer is, without moving it. A game that draws its own
    // pointer and follows the pointer's movements (not its place) may see it
    // elsewhere than the last moveTo: steer by what the window shows, then press.
    bool pressButton(int button = 1, std::chrono::milliseconds hold = XClient::kHoldMs);
    // keysym: an XK_ value from <X11/keysym.h>; hold as XClient::pressKey takes it.
    bool pressKey(unsigned long keysym,
                  std::chrono::milliseconds hold = XClient::kHoldMs);
    // A key that makes keysym, bound to a spare key code (see XClient::pressSpareKey).
    bool pressSpareKey(unsigned long keysym);
    // The window's close button, as a window manager passes it on.
    bool closeWindow();
    // Sends sig to the game's process alone.
    bool signalGame(int sig);
    // The most memory the game's process has held resident so far (VmHWM), in KiB;
    // nothing once it is gone.
    std::optional<long> peakResidentKb();
    // Sends sig to the X server, as when a desktop session ends. The harness's own
    // connection is closed first, so only the game sees the display go; the window
    // calls above fail from then on.
    bool signalDisplay(int sig);
    // Nothing when the window is gone.
    std::optional<Rgb> windowPixel(int x, int y);
    Image capture();
    // The window's picture as it is, at the window's size.
    Image captureWindow();
    bool screenshot(const std::string& path);

    // A game still running at the end of the wait has its threads described on stderr.
    ExitStatus waitForExit(std::chrono::milliseconds timeout = kTimeoutMs);
    // A top-level window of this size was mapped since start, even if gone since.
    bool sawWindowMapped(int width, int height);
    // How many top-level windows had this size at some time since start, gone or not (a
    // window manager makes a frame anew each time the game opens its window anew).
    int windowsSized(int width, int height);

    std::string stdoutText() const;
    std::string stderrText() const;
    // The game's working folder.
    const std::string& workDir() const { return workDir_; }
    // The game's HOME, a fresh folder of this run.
    std::string homeDir() const { return root_ + "/home"; }
    // The raw samples the game has played so far, with Audio::Recorded.
    std::string audioPath() const { return root_ + "/audio.raw"; }
    // The folder of this run, which holds the working folder; a test may keep more
    // of its own there, all removed with it.
    const std::string& rootDir() const { return root_; }
    // The game's display (":N"); empty without one.
    std::string display() const { return xvfb_ ? xvfb_->display() : ""; }
    // The game's window once waitForWindow found it, else 0.
    WindowId window() const { return window_; }

private:
    bool stageData(std::string* error);
    bool stageAudio(std::string* error);
    bool startWindowManager(const std::string& display, std::string* error);
    bool startGame(const std::string& display, std::string* error);
    WindowId findWindow();

    GameOptions options_;
    std::string root_;     // everything of this run: the working folder, logs
    std::string workDir_;
    std::unique_ptr<Xvfb> xvfb_;
    std::unique_ptr<XClient> x_;
    ChildProcess windowManager_;
    ChildProcess game_;
    WindowId window_ = 0;
    int frameScale_;
    int frameLeft_ = 0;
    int frameTop_ = 0;
};
