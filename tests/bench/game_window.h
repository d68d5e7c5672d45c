#pragma once

#include <string>

#include "bench_stage.h"

// The game on a stage, at a scale, seen through its window. Places are the game's own
// frame pixels (its 640 by 480 frame fills the window, each pixel a scale by scale block).
class GameWindow {
public:
    static constexpr int kFrameWidthPx = 640;
    static constexpr int kFrameHeightPx = 480;
    // The first letters of New Game's caption in the menu.
    static constexpr Area kNewGameCaption{100, 100, 60, 14};

    GameWindow(Stage& stage, std::string binary, int scale)
        : stage_(stage), binary_(std::move(binary)), scale_(scale) {}

    // Starts the game (muted) with its window at the screen's corner, focused and
    // watched, and waits for its menu; false with a reason. A game already running is
    // stopped first.
    bool start(std::string* error);
    // From the menu, clicks New Game until a level shows; false when none does.
    bool startLevel();
    // In the menu, points at New Game until its caption lights; false when it never does.
    bool pointOnNewGame();

    bool running() { return game_.poll().kind == ExitStatus::Kind::Running; }
    pid_t pid() const { return game_.pid(); }
    Window window() const { return window_; }
    int scale() const { return scale_; }

    // The window's rectangle of frame rectangle a.
    Area toWindow(const Area& a) const { return {a.x * scale_, a.y * scale_, a.w * scale_, a.h * scale_}; }
    // The window's pixels of frame rectangle a, every pixel of each block.
    Image read(const Area& a) { return stage_.x().read(window_, toWindow(a)); }
    // Puts the pointer on frame pixel (x, y); from outside the window, so that the game
    // sees it come in, when enter is set.
    BenchClock::time_point pointAt(int x, int y, bool enter = false);

private:
    Stage& stage_;
    std::string binary_;
    int scale_;
    ChildProcess game_;
    Window window_ = 0;
};

// Counts the pixels of image within tolerance of colour.
int countNear(const Image& image, const Rgb& colour, int tolerance = 8);
