#include "game_window.h"

#include <algorithm>

namespace {
constexpr std::chrono::milliseconds kMenuTimeoutMs{15000};
// The level shows after its start delay of 15 ticks.
constexpr std::chrono::milliseconds kLevelTimeoutMs{3000};
constexpr std::chrono::milliseconds kLitTimeoutMs{300};
constexpr int kPointTries = 10;
constexpr std::chrono::milliseconds kHoldMs{100};
constexpr int kLevelTries = 5;
// Inside the New Game button; a point of the grid that the menu leaves plain.
constexpr int kNewGameX = 110, kNewGameY = 105;
const Area kGridPoint{60, 60, 1, 1};
}  // namespace

int countNear(const Image& image, const Rgb& colour, int tolerance) {
    return static_cast<int>(std::count_if(image.pixels.begin(), image.pixels.end(),
                                          [&](const Rgb& p) { return nearColor(p, colour, tolerance); }));
}

bool GameWindow::start(std::string* error) {
    game_.stop(std::chrono::milliseconds(1000));
    const std::string k = std::to_string(scale_);
    if (!stage_.launch(game_, {binary_, "--scale", k, "--mute"}, error)) return false;
    window_ = stage_.waitForWindow(game_, kFrameWidthPx * scale_, kFrameHeightPx * scale_);
    if (!window_) {
        *error = "the game shows no window at scale " + k + " (" + game_.poll().describe() + ")";
        return false;
    }
    stage_.x().place(window_, 0, 0);
    stage_.x().focus(window_);
    if (!stage_.x().watch({window_})) {
        *error = "cannot watch the game's window";
        return false;
    }
    const Rgb ink = rgbOf(kButtonRgb);
    if (!waitUntil([&] { return countNear(read(kNewGameCaption), ink) > 0; }, kMenuTimeoutMs)) {
        *error = "the game shows no menu at scale " + k;
        return false;
    }
    return true;
}

bool GameWindow::startLevel() {
    const Rgb background = rgbOf(kBackgroundRgb);
    for (int i = 0; i < kLevelTries && !stopAsked(); ++i) {
        // Pressed once the game shows that it sees the pointer on the button.
        pointOnNewGame();
        // Held as the end-to-end tests hold it, which any version of the game sees.
        stage_.x().button(1, true);
        rest(kHoldMs);
        stage_.x().button(1, false);
        if (waitUntil(
                [&] {
                    const Image grid = read(kGridPoint);
                    return !grid.empty() && !nearColor(grid.pixels[0], background);
                },
                kLevelTimeoutMs))
            return true;
    }
    return false;
}

bool GameWindow::pointOnNewGame() {
    const Rgb lit = rgbOf(kButtonLitRgb);
    // The pointer comes in again while the menu is not yet looking.
    for (int i = 0; i < kPointTries && !stopAsked(); ++i) {
        pointAt(kNewGameX, kNewGameY, true);
        if (waitUntil([&] { return countNear(read(kNewGameCaption), lit) > 0; }, kLitTimeoutMs))
            return true;
    }
    return false;
}

BenchClock::time_point GameWindow::pointAt(int x, int y, bool enter) {
    // The game follows the pointer from the moment it comes in.
    if (enter) stage_.x().moveAside();
    return stage_.x().moveTo(window_, x * scale_, y * scale_);
}
