#pragma once

#include "harness/child_process.h"

#include <string>

// A virtual X server of our own on a display number that the server itself finds
// free, so parallel tests and other sessions never share one. Stopped, with its
// lock files removed, when this object goes.
class Xvfb {
public:
    static constexpr int kWidthPx = 1024;
    static constexpr int kHeightPx = 768;

    Xvfb(int widthPx = kWidthPx, int heightPx = kHeightPx) : width_(widthPx), height_(heightPx) {}
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // Starts the server, its own output going to logPath, and waits until it
    // accepts clients. False with a reason (including the server's log) otherwise.
    bool start(const std::string& logPath, std::string* error);

    // Sends sig to the server, without waiting for it to end.
    bool signal(int sig);

    // ":N", for DISPLAY.
    const std::string& display() const { return display_; }

private:
    int width_;
    int height_;
    ChildProcess server_;
    std::string display_;
};
