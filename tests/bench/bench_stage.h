#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/xvfb.h"
#include "x_probe.h"

// SIGINT, SIGTERM and SIGHUP, once caught, ask every wait of the benchmark to end
// early, so that it leaves by its destructors: its programs and X server stopped, its
// folder removed. The programs also die with the benchmark if it is killed outright.
void catchStops();
bool stopAsked();
// Sleeps for span; less when a stop is asked.
void rest(std::chrono::milliseconds span);
// Checks ready every step (10 ms by default) until it holds (true), timeout passes or a
// stop is asked.
bool waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout,
               std::chrono::milliseconds step = std::chrono::milliseconds(10));

// Where the benchmark's programs run: an X server of its own of the given screen size,
// the benchmark's connection to it, and a fresh folder that links the game's data
// (pics, mice and sounds of dataDir) and is the programs' working folder and HOME, so
// that no score file of the player's is touched. All of it goes with this object.
class Stage {
public:
    Stage() = default;
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    bool start(const std::string& dataDir, int screenWidthPx, int screenHeightPx,
               std::string* error);

    // Starts argv on the server; false with a reason.
    bool launch(ChildProcess& program, const std::vector<std::string>& argv, std::string* error);
    // Waits up to 15 s, while program runs, for a viewable top-level window of this size
    // not among except; 0 when none comes.
    Window waitForWindow(ChildProcess& program, int width, int height,
                         const std::vector<Window>& except = {});

    XProbe& x() { return probe_; }

private:
    std::string folder_;
    std::unique_ptr<Xvfb> xvfb_;
    XProbe probe_;
};
