#include "latency_cases.h"

#include <X11/keysym.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>

#include "game_window.h"

namespace {
using std::chrono::milliseconds;

constexpr milliseconds kAnswerTimeoutMs{1000};
constexpr milliseconds kSettleTimeoutMs{3000};
constexpr milliseconds kStillMs{100};
// Games started afresh within one case before it gives up.
constexpr int kRestarts = 3;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 3;

// The grid's left border ring, which balls never reach; the pause dims it.
const Area kRing{31, 150, 10, 100};
// Where the pointer rests for the turn case: below the grid, right of the status line's
// texts, where nothing else is drawn; and the rectangle its picture covers.
constexpr int kRestX = 400, kRestY = 444;
const Area kRestArea{396, 441, 38, 38};
// In the menu: a point inside New Game and one left of it.
constexpr int kOnButtonX = 102, kOffButtonX = 40, kButtonPointY = 104;
const Area kCaption = GameWindow::kNewGameCaption;
constexpr int kLitPixels = 20;
// The grid: its first inner cell's corner in frame pixels, the cell size, and the
// pointer picture's half size (clicks land at its middle). A wall's first frame shows at
// least kWallPixels of it in each window row and column of a frame pixel.
constexpr int kGridInnerPx = 42;
constexpr int kCellPx = 12;
constexpr int kPointerHalfPx = 16;
constexpr int kWallPixels = 6;
constexpr milliseconds kWallTimeoutMs{8000};
constexpr milliseconds kNextLevelTimeoutMs{8000};
// The floor: a patch of its frame, which its other frame shows inverted.
const Area kFloorPatch{100, 100, 16, 16};

double msBetween(BenchClock::time_point from, BenchClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

int brightness(const Rgb& p) { return p.r + p.g + p.b; }

// Every pixel of the ring at less than two thirds of the background's brightness.
bool dimmed(const Image& ring) {
    const int limit = brightness(rgbOf(kBackgroundRgb)) * 2 / 3;
    if (ring.empty()) return false;
    for (const Rgb& p : ring.pixels)
        if (brightness(p) >= limit) return false;
    return true;
}

int wallPixels(const Image& image) {
    return countNear(image, rgbOf(kFirstHalfRgb), 16) + countNear(image, rgbOf(kSecondHalfRgb), 16);
}

// Takes the samples of one case: input, then the time to the first drawing on the
// watched area after which it shows the answer.
class Sampler {
public:
    Sampler(XProbe& x, Latencies* out) : x_(x), out_(out), random_(21) {}

    // Waits a random 20 to 60 ms first, so that inputs fall at every point of the
    // program's ticks and of the library's cycles. True when the answer came.
    bool sample(Window window, const Area& windowArea,
                const std::function<BenchClock::time_point()>& input,
                const std::function<bool(const Image&)>& answered) {
        rest(milliseconds(std::uniform_int_distribution<int>(20, 60)(random_)));
        x_.forgetDrawing();
        const BenchClock::time_point sent = input();
        const BenchClock::time_point deadline = sent + kAnswerTimeoutMs;
        while (const auto drawn = x_.nextDrawing(windowArea, deadline)) {
            if (!answered(x_.read(window, windowArea))) continue;
            out_->ms.push_back(msBetween(sent, *drawn));
            return true;
        }
        ++out_->missed;
        return false;
    }
    // Enough samples, a stop asked, or more inputs unanswered than samples wanted.
    bool done(int samples) const {
        return stopAsked() || static_cast<int>(out_->ms.size()) >= samples || out_->missed > samples;
    }

private:
    XProbe& x_;
    Latencies* out_;
    std::mt19937 random_;
};

// Reads area until two reads kStillMs apart agree; empty when none do in time.
Image stillPicture(GameWindow& game, const Area& area) {
    Image still;
    Image last = game.read(area);
    waitUntil(
        [&] {
            rest(kStillMs);
            Image now = game.read(area);
            if (!now.empty() && now.pixels == last.pixels) still = now;
            last = std::move(now);
            return !still.empty();
        },
        kSettleTimeoutMs);
    return still;
}

bool pauseCase(Stage& stage, GameWindow& game, Sampler& sampler, int samples) {
    XProbe& x = stage.x();
    x.moveAside();
    while (!sampler.done(samples)) {
        // Going on: P again until the grid is bright, a few times at most.
        for (int i = 0; i < 3 && dimmed(game.read(kRing)); ++i) {
            x.key(XK_p, true);
            x.key(XK_p, false);
            waitUntil([&] { return !dimmed(game.read(kRing)); }, kAnswerTimeoutMs);
        }
        if (dimmed(game.read(kRing)) || game.read(kRing).empty()) return false;
        sampler.sample(game.window(), game.toWindow(kRing), [&] { return x.key(XK_p, true); },
                       dimmed);
        x.key(XK_p, false);
    }
    return true;
}

// Puts the pointer at its rest below the grid; the picture it shows there, still.
Image restPointer(GameWindow& game) {
    const Rgb background = rgbOf(kBackgroundRgb);
    for (int i = 0; i < 3; ++i) {
        game.pointAt(kRestX, kRestY, true);
        const Image shown = stillPicture(game, kRestArea);
        if (!shown.empty() && countNear(shown, background) < static_cast<int>(shown.pixels.size()))
            return shown;
    }
    return {};
}

bool turnCase(Stage& stage, GameWindow& game, Sampler& sampler, int samples) {
    XProbe& x = stage.x();
    const Image first = restPointer(game);
    if (first.empty()) return false;
    // The other picture, learnt from one turn.
    x.button(kRightButton, true);
    x.button(kRightButton, false);
    Image second;
    waitUntil(
        [&] {
            second = stillPicture(game, kRestArea);
            return !second.empty() && second.pixels != first.pixels;
        },
        kSettleTimeoutMs);
    if (second.empty() || second.pixels == first.pixels) return false;
    const Image* target = &first;
    while (!sampler.done(samples)) {
        const bool answered = sampler.sample(
            game.window(), game.toWindow(kRestArea), [&] { return x.button(kRightButton, true); },
            [&](const Image& shown) { return shown.pixels == target->pixels; });
        x.button(kRightButton, false);
        if (!answered) {
            // Find out which way it shows before going on.
            const Image now = stillPicture(game, kRestArea);
            if (now.pixels != first.pixels && now.pixels != second.pixels) return false;
            target = now.pixels == first.pixels ? &second : &first;
            continue;
        }
        target = target == &first ? &second : &first;
    }
    return true;
}

bool hoverCase(Stage& stage, GameWindow& game, Sampler& sampler, int samples) {
    const Rgb lit = rgbOf(kButtonLitRgb);
    auto unlit = [&] { return countNear(game.read(kCaption), lit) == 0; };
    if (!game.pointOnNewGame()) return false;
    bool enter = false;
    while (!sampler.done(samples)) {
        game.pointAt(kOffButtonX, kButtonPointY, enter);
        if (!waitUntil(unlit, kAnswerTimeoutMs)) {
            // The game may have lost the pointer's place: bring it in afresh.
            game.pointAt(kOffButtonX, kButtonPointY, true);
            if (!waitUntil(unlit, kSettleTimeoutMs)) return false;
        }
        const bool answered = sampler.sample(
            game.window(), game.toWindow(kCaption),
            [&] { return game.pointAt(kOnButtonX, kButtonPointY); },
            [&](const Image& shown) { return countNear(shown, lit) >= kLitPixels; });
        enter = !answered;
    }
    stage.x().moveAside();
    return true;
}

// The grid's inner cells, counted along the grey outline of its first row and column.
struct GridSize {
    int cols = 0, rows = 0;
};
GridSize gridSize(GameWindow& game) {
    const Rgb outline = rgbOf(kTileOutlineRgb);
    const Image across =
        game.read({kGridInnerPx, kGridInnerPx, GameWindow::kFrameWidthPx - kGridInnerPx, 1});
    const Image down =
        game.read({kGridInnerPx, kGridInnerPx, 1, GameWindow::kFrameHeightPx - kGridInnerPx});
    int width = 0, height = 0;
    while (width < across.width && nearColor(across.at(width, 0), outline)) ++width;
    while (height < down.height && nearColor(down.at(0, height), outline)) ++height;
    const int cellPx = kCellPx * game.scale();
    return {width / cellPx, height / cellPx};
}

// The frame rectangle of inner cell (col, row), both from 1.
Area cellArea(int col, int row) {
    return {kGridInnerPx + (col - 1) * kCellPx, kGridInnerPx + (row - 1) * kCellPx, kCellPx, kCellPx};
}

// The cell shows as the game draws an empty one: its top row grey, no wall in it.
bool emptyCell(GameWindow& game, int col, int row) {
    const Area cell = cellArea(col, row);
    const Image top = game.read({cell.x + 1, cell.y, cell.w - 2, 1});
    const Image inside = game.read({cell.x + 1, cell.y + 1, cell.w - 2, cell.h - 2});
    return !top.empty() && countNear(top, rgbOf(kTileOutlineRgb)) == static_cast<int>(top.pixels.size()) &&
           wallPixels(inside) == 0;
}

// Vertical walls from the middle row, in the columns nearest the grid's sides first: each
// closes off no more than itself, so a level holds many of them.
std::optional<int> emptyColumn(GameWindow& game, const GridSize& grid) {
    for (int i = 0; i < grid.cols; ++i) {
        const int col = i % 2 ? grid.cols - i / 2 : 1 + i / 2;
        if (emptyCell(game, col, grid.rows / 2)) return col;
    }
    return std::nullopt;
}

bool wallCase(Stage& stage, GameWindow& game, Sampler& sampler, int samples) {
    XProbe& x = stage.x();
    int restarts = 0;
    x.moveAside();
    // Read once, on a fresh grid: filled cells hide the outline.
    const GridSize grid = gridSize(game);
    if (grid.cols == 0 || grid.rows == 0) return false;
    while (!sampler.done(samples)) {
        x.moveAside();
        std::optional<int> col;
        // After a won level comes its banner, then the next level.
        waitUntil([&] { return (col = emptyColumn(game, grid)).has_value(); }, kNextLevelTimeoutMs);
        if (!col) {
            // Lives lost or the level gone: a new game.
            std::string error;
            if (++restarts > kRestarts || !game.start(&error) || !game.startLevel()) return false;
            continue;
        }
        const Area cell = cellArea(*col, grid.rows / 2);
        // The cell and two around it, within the frame.
        const int left = cell.x - 2 * kCellPx;
        const int right = std::min(cell.x + 3 * kCellPx, GameWindow::kFrameWidthPx);
        const Area around{left, cell.y - 2 * kCellPx, right - left, 5 * kCellPx};
        // The pointer first shows where it clicks.
        const Image bare = game.read(around);
        game.pointAt(cell.x + kCellPx / 2 - kPointerHalfPx, cell.y + kCellPx / 2 - kPointerHalfPx, true);
        waitUntil([&] { return game.read(around).pixels != bare.pixels; }, kAnswerTimeoutMs);
        const int before = wallPixels(game.read(around));
        sampler.sample(
            game.window(), game.toWindow(around), [&] { return x.button(kLeftButton, true); },
            [&](const Image& shown) {
                return wallPixels(shown) >= before + kWallPixels * game.scale() * game.scale();
            });
        x.button(kLeftButton, false);
        x.moveAside();
        // The wall grows to its ends, or a ball breaks it, before another can start; its
        // column then stands still, unless a ball crosses it as it is read.
        const Area column{cell.x, kGridInnerPx, kCellPx, grid.rows * kCellPx};
        waitUntil([&] { return !stillPicture(game, column).empty(); }, kWallTimeoutMs);
    }
    return true;
}
}  // namespace

bool measureGame(Stage& stage, const std::string& binary, int scale, GameCase which, int samples,
                 Latencies* out, std::string* error) {
    GameWindow game(stage, binary, scale);
    if (!game.start(error)) return false;
    if (which != GameCase::Hover && !game.startLevel()) {
        *error = "no level starts at scale " + std::to_string(scale);
        return false;
    }
    Sampler sampler(stage.x(), out);
    bool ok = false;
    switch (which) {
        case GameCase::Pause: ok = pauseCase(stage, game, sampler, samples); break;
        case GameCase::Turn: ok = turnCase(stage, game, sampler, samples); break;
        case GameCase::Wall: ok = wallCase(stage, game, sampler, samples); break;
        case GameCase::Hover: ok = hoverCase(stage, game, sampler, samples); break;
    }
    if (!ok && !stopAsked())
        *error = "the game at scale " + std::to_string(scale) + " left the case after " +
                 std::to_string(out->ms.size()) + " samples";
    else if (ok && out->missed > samples)
        *error = "the game at scale " + std::to_string(scale) + " answered " +
                 std::to_string(out->ms.size()) + " inputs, " + std::to_string(out->missed) + " not";
    return ok && out->missed <= samples;
}

bool measureFloor(Stage& stage, const std::string& binary, bool flushing, int samples,
                  Latencies* out, std::string* error) {
    ChildProcess floor;
    if (!stage.launch(floor, {binary, flushing ? "keyed-flushing" : "keyed"}, error)) return false;
    const Window window = stage.waitForWindow(floor, GameWindow::kFrameWidthPx, GameWindow::kFrameHeightPx);
    if (!window) {
        *error = "the floor shows no window (" + floor.poll().describe() + ")";
        return false;
    }
    XProbe& x = stage.x();
    x.place(window, 0, 0);
    x.focus(window);
    x.moveAside();
    if (!x.watch({window})) {
        *error = "cannot watch the floor's window";
        return false;
    }
    Sampler sampler(x, out);
    while (!sampler.done(samples)) {
        const Image before = x.read(window, kFloorPatch);
        if (before.empty()) {
            *error = "the floor's window went";
            return false;
        }
        sampler.sample(window, kFloorPatch, [&] { return x.key(XK_space, true); },
                       [&](const Image& shown) {
                           for (size_t i = 0; i < shown.pixels.size(); ++i)
                               if (shown.pixels[i] == before.pixels[i]) return false;
                           return !shown.empty();
                       });
        x.key(XK_space, false);
    }
    if (out->missed > samples) *error = "the floor left " + std::to_string(out->missed) + " keys unanswered";
    return out->missed <= samples;
}
