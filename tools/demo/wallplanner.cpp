/*
 * Picks the next wall by trying every inner column and row of the playfield. For each line,
 * ticksToReach estimates the soonest touch by any ball; each run of free cells on the line is then
 * timed for a wall grown from its middle. The run with the largest difference wins, and the
 * caller's spareTicks decides whether that is good enough. Nothing is kept between calls.
 */
#include "demo/wallplanner.h"

#include <algorithm>
#include <cstdlib>

#include "draw/layout.h"

namespace {
constexpr double kBallAcrossPxPerTick = 3.2;  // 0.9 pixel a step on the diagonal
constexpr int kHalfPxPerTick = 5;

// Ticks until ball may first touch the line at position `line` (playfield pixels) across
// the axis: straight there when it moves that way, else after the wall behind it turns it.
double ticksToReach(const Landscape& grid, const Ball& ball, bool vertical, int line) {
    const int heading = ball.getHeading();
    const int way = vertical ? (heading == 45 || heading == 315 ? 1 : -1)
                             : (heading == 45 || heading == 135 ? 1 : -1);
    const int at = vertical ? (ball.getX1() + ball.getX2()) / 2 : (ball.getY1() + ball.getY2()) / 2;
    // Touching starts when the ball's edge meets the wall's, so its radius and half a cell come
    // off the distance between centres.
    const int reach = Game::kBallDiameterPx / 2 + grid.getSize() / 2;
    const int gap = std::abs(line - at) - reach;
    if (gap <= 0) return 0;
    if ((line - at) * way > 0) return gap / kBallAcrossPxPerTick;
    // The free room behind it along the axis, from its cell to the first wall cell.
    const int size = grid.getSize();
    int col = grid.getMapX((ball.getX1() + ball.getX2()) / 2);
    int row = grid.getMapY((ball.getY1() + ball.getY2()) / 2);
    int room = 0;
    while (true) {
        (vertical ? col : row) += way;
        if (col < 0 || row < 0 || col >= grid.getMapWidth() || row >= grid.getMapHeight() ||
            grid.getMap(col, row))
            break;
        room += size;
    }
    // The way back is flown twice: with 16 pixels of room and a gap of 32, 64 pixels take 20
    // ticks.
    return (2 * room + gap) / kBallAcrossPxPerTick;
}
}  // namespace

bool chooseWall(const Game& level, double spareTicks, WallAim* aim) {
    const Landscape* grid = level.getLandscape();
    const int cell = grid->getSize();
    double bestSpare = -1e9;
    for (const bool vertical : {true, false}) {
        const int lines = vertical ? grid->getMapWidth() : grid->getMapHeight();
        const int along = vertical ? grid->getMapHeight() : grid->getMapWidth();
        auto wallAt = [&](int line, int i) {
            return vertical ? grid->getMap(line, i) : grid->getMap(i, line);
        };
        // The outermost lines are never tried, nor the end cells of a line below.
        for (int line = 1; line < lines - 1; ++line) {
            const int middle = line * cell + cell / 2;
            double soonest = 1e9;
            for (const auto& ball : level.getBalls())
                soonest = std::min(soonest, ticksToReach(*grid, *ball, vertical, middle));
            for (int first = 1; first < along - 1;) {
                if (wallAt(line, first)) {
                    ++first;
                    continue;
                }
                int end = first;
                while (end < along - 1 && !wallAt(line, end)) ++end;
                // Both halves grow at once, so half the run counts: 20 cells of 16 pixels take 160
                // / 5 + 2 = 34 ticks.
                const int ticks = (end - first) * cell / 2 / kHalfPxPerTick + 2;
                const double spare = soonest - ticks;
                // On a tie the earlier find stays, so columns go before rows.
                if (spare > bestSpare) {
                    bestSpare = spare;
                    const int mid = (first + end) / 2 * cell + cell / 2;
                    aim->vertical = vertical;
                    aim->x = kPlayfieldXPx + (vertical ? middle : mid);
                    aim->y = kPlayfieldYPx + (vertical ? mid : middle);
                }
                first = end;
            }
        }
    }
    // The aim may have been filled in even when this is false.
    return bestSpare >= spareTicks;
}

