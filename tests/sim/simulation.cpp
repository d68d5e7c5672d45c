/*
 * Drives a Game with random clicks and watches it for broken rules. The constructor seeds both
 * random sources and builds the level; step() sends at most one press, then runs one update.
 * play() repeats step(), compares the halves before and after, and has check() scan the grid only
 * when one ended. Broken rules stop the run, while balls lost or deep in a wall are merely
 * counted.
 */
#include "simulation.h"

#include <allegro.h>

#include <cstdlib>

#include "playfield_hash.h"

namespace {
// The clicker presses the left button about every 40 steps and the right one about
// every 200, each held for one step; a press is aimed anywhere over the grid and a
// cell beyond it.
constexpr int kLeftPressOneIn = 40;
constexpr int kRightPressOneIn = 200;
constexpr int kAimMarginPx = 12;
}  // namespace

Simulation::Simulation(const LevelSetup& setup) : clicker(setup.seed) {
    // Seeded before the Game is built, so whatever its constructor draws from rand() repeats with
    // the seed.
    std::srand(setup.seed);
    level = std::make_unique<Game>(setup.level, Bitmap(setup.pictureWidth, setup.pictureHeight));
    mouse = std::make_unique<Mouse>();
    lostBalls.assign(level->getBalls().size(), false);
    deepBalls.assign(level->getBalls().size(), false);
}

void Simulation::press() {
    // The step after a press only clears the flag: it sends nothing and draws no random number, so
    // presses never fall in adjacent steps.
    if (buttonDown) {
        buttonDown = false;
    } else if (clicker() % kLeftPressOneIn == 0) {
        const Landscape* grid = level->getLandscape();
        const int spanX = grid ? grid->getWidth() + 2 * kAimMarginPx : 1;
        const int spanY = grid ? grid->getHeight() + 2 * kAimMarginPx : 1;
        // For a grid 600 wide spanX is 624, so x runs from 30 - 12 = 18 to 641. Without a grid the
        // span of 1 always gives 18.
        const int x = kOffsetPx - kAimMarginPx + static_cast<int>(clicker() % spanX);
        const int y = kOffsetPx - kAimMarginPx + static_cast<int>(clicker() % spanY);
        mouse->press({Mouse::kLeftPress, x, y});
        buttonDown = true;
    } else if (clicker() % kRightPressOneIn == 0) {
        mouse->press({Mouse::kRightPress, 0, 0});
        buttonDown = true;
    }
}

bool Simulation::step() {
    press();
    const bool lost = level->runGame(mouse.get(), kOffsetPx, kOffsetPx);
    if (lost) ++lives;
    ++stepCount;
    return lost;
}

namespace {
struct Rect {
    int x1, y1, x2, y2;
    bool operator==(const Rect& o) const {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
};

Rect rectOf(const Mover* half) {
    if (!half) return {0, 0, 0, 0};
    const Box* box = half->getBox();
    return {box->getX1(), box->getY1(), box->getX2(), box->getY2()};
}

// Whether a half that was `before` is still growing: it is one pixel longer at its front
// (up or left for the first half, down or right for the second).
bool grewOn(const Rect& before, const Mover* after, bool first) {
    // A half that is gone has ended; so has one whose box stood still, as neither rectangle below
    // matches it.
    if (!after) return false;
    const Rect now = rectOf(after);
    if (first)
        return now == Rect{before.x1, before.y1 - 1, before.x2, before.y2} ||
               now == Rect{before.x1 - 1, before.y1, before.x2, before.y2};
    return now == Rect{before.x1, before.y1, before.x2, before.y2 + 1} ||
           now == Rect{before.x1, before.y1, before.x2 + 1, before.y2};
}
}  // namespace

void Simulation::play(int maxSteps) {
    if (!check()) return;
    // stepCount includes earlier step() calls, so maxSteps is a total, not a number of further
    // steps.
    while (stepCount < maxSteps && !finished()) {
        const bool hadFirst = level->getFirst(), hadSecond = level->getSecond();
        // Copied by value before the step, which may change or remove the halves.
        const Rect first = rectOf(level->getFirst()), second = rectOf(level->getSecond());
        step();
        const bool halfEnded = (hadFirst && !grewOn(first, level->getFirst(), true)) ||
                               (hadSecond && !grewOn(second, level->getSecond(), false));
        if (!check(halfEnded)) return;
    }
}

bool Simulation::check(bool gridMayHaveChanged) {
    const Landscape* grid = level->getLandscape();
    if (!grid) return true;
    const int percent = level->percentFilled();
    if (percent < lastPercent) {
        firstFault = "step " + std::to_string(stepCount) + ": percentFilled fell";
        return false;
    }
    lastPercent = percent;
    if (gridMayHaveChanged && !checkGrid()) return false;

    const int size = grid->getSize();
    const auto& balls = level->getBalls();
    for (size_t i = 0; i < balls.size(); ++i) {
        const int cx = (balls[i]->getX1() + balls[i]->getX2()) / 2;
        const int cy = (balls[i]->getY1() + balls[i]->getY2()) / 2;
        // The range test comes first, so the map is looked up only for centres within the grid. A
        // centre at size is inside, one at getWidth() is not.
        if (cx < size || cx >= grid->getWidth() || cy < size || cy >= grid->getHeight()) {
            // The flag keeps a ball that stays outside from being counted again at each step.
            if (!lostBalls[i]) ++lostCount;
            lostBalls[i] = true;
        } else if (grid->getMap(grid->getMapX(cx), grid->getMapY(cy))) {
            if (!deepBalls[i]) ++deepCount;
            deepBalls[i] = true;
        }
    }
    return true;
}

bool Simulation::checkGrid() {
    const Landscape* grid = level->getLandscape();
    auto fail = [&](const std::string& what) {
        firstFault = "step " + std::to_string(stepCount) + ": " + what;
        return false;
    };
    if (grid->getFreeBoxes() != grid->countFreeBoxes()) return fail("free count is off");

    const int size = grid->getSize();
    for (int r = 0; r < grid->getMapHeight(); ++r) {
        for (int c = 0; c < grid->getMapWidth(); ++c) {
            const Box* wall = grid->getMap(c, r);
            if (!wall) continue;
            // The box must cover the whole cell, far edges exclusive: with size 10, column 3 needs
            // getX1() at most 30 and getX2() at least 40.
            if (wall->getX1() > c * size || wall->getX2() < (c + 1) * size ||
                wall->getY1() > r * size || wall->getY2() < (r + 1) * size)
                return fail("wall cell " + std::to_string(c) + "," + std::to_string(r) +
                            " outside its box");
            bool listed = false;
            // Compares addresses, so an unlisted box with the same corners as a listed one does
            // not pass.
            for (const auto& box : grid->getBoxes()) listed |= box.get() == wall;
            if (!listed) return fail("wall cell points at a box not in the list");
        }
    }
    return true;
}

std::uint64_t Simulation::hash() const {
    std::uint64_t h = playfieldHash(*level);
    // The playfield hash leaves out steps and lives, so they are mixed in here.
    h = mixHash(h, static_cast<std::uint32_t>(stepCount));
    return mixHash(h, static_cast<std::uint32_t>(lives));
}
