/*
 * Predicts whether a wall growing out of a clicked cell in two halves gets hit by a ball, and how
 * many cells it would win. The wall is measured against the field first, then each half's growing
 * box is compared step by step with the traced courses of the balls, and a flood fill from the
 * balls' later positions gives the gain. Choosing runs all of this over the cells inside the outer
 * ring, the later risk check repeats only the first two parts for one wall, and aiming at a ball
 * needs just its course. Times are update steps after the frame that was read.
 */
#include "player/wall_planner.h"

#include <algorithm>
#include <deque>

namespace {
constexpr int kCell = PlayfieldView::kCellPx;
constexpr int kBall = PlayfieldView::kBallPx;

struct Rect {
    int x1, y1, x2, y2;  // both corners included, as the game's boxes touch
};

// One half of a wall: its box when it starts growing, the edge that grows, and the
// steps it needs to reach a wall cell (Mover's geometry with the game's 12-pixel cells).
struct Half {
    Rect start;
    int growX1 = 0, growY1 = 0, growX2 = 0, growY2 = 0;  // change of each edge per step
    int steps = 0;

    // The edges only move outwards, so the box after n steps contains the box after fewer;
    // halfAtRisk relies on this.
    Rect after(int n) const {
        return {start.x1 + growX1 * n, start.y1 + growY1 * n, start.x2 + growX2 * n,
                start.y2 + growY2 * n};
    }
};

struct Candidate {
    int col, row;
    bool vertical;
    int from, to;  // the wall's cells along its line, both included
    Half halves[2];
};

// Scans both ways from the clicked cell to the first cell that is not empty. The scans have no
// bound of their own, so isEmpty has to turn false at the field's edge. The clicked cell itself is
// not tested here; chooseWall does that before calling.
Candidate candidateAt(const PlayfieldView& view, int col, int row, bool vertical) {
    const int cx = col * kCell;
    const int cy = row * kCell;
    Candidate c{col, row, vertical, 0, 0, {}};
    if (vertical) {
        int above = row - 1;
        while (view.isEmpty(col, above)) --above;
        int below = row + 1;
        while (view.isEmpty(col, below)) ++below;
        c.from = above + 1;
        c.to = below - 1;
        // With 12-pixel cells, row 5 and a wall cell at row 2, the top edge starts at 59 and takes
        // 12 * 2 = 24 steps to 35, the last pixel of row 2. Directly below a wall cell the product
        // is 0 and max makes it one step.
        c.halves[0] = {{cx + 1, cy - 1, cx + kCell, cy}, 0, -1, 0, 0,
                       std::max(1, kCell * (row - above - 1))};
        // The lower edge starts at cy + 3, hence the 3 taken off: from row 5 to a wall cell at row
        // 8 it goes from 63 to 96 in 33 steps.
        c.halves[1] = {{cx + 1, cy + 1, cx + kCell, cy + 3}, 0, 0, 0, 1,
                       kCell * (below - row) - 3};
    } else {
        int left = col - 1;
        while (view.isEmpty(left, row)) --left;
        int right = col + 1;
        while (view.isEmpty(right, row)) ++right;
        c.from = left + 1;
        c.to = right - 1;
        c.halves[0] = {{cx - 1, cy + 1, cx, cy + kCell}, -1, 0, 0, 0,
                       std::max(1, kCell * (col - left - 1))};
        // This half's moving edge starts at cx + 2, not + 3, so from column 5 to a wall cell at
        // column 8 it takes 34 steps.
        c.halves[1] = {{cx + 1, cy + 1, cx + 2, cy + kCell}, 0, 0, 1, 0,
                       kCell * (right - col) - 2};
    }
    return c;
}

// Equality counts as touching: with margin 2 and r.x1 at 61, a ball whose far edge is at 59
// touches and one at 58 does not.
bool touches(const CoursePoint& ball, const Rect& r, int margin) {
    return ball.x <= r.x2 + margin && ball.x + kBall >= r.x1 - margin &&
           ball.y <= r.y2 + margin && ball.y + kBall >= r.y1 - margin;
}

// Whether some ball may touch the half while it grows. The click lands somewhere in
// the delay; the largest the half can be at each step stands for every landing.
bool halfAtRisk(const Half& half, const ClickDelay& delay,
                const std::vector<std::vector<CoursePoint>>& courses, int margin) {
    if (half.steps <= 1) return false;  // complete at its first step, before balls move
    // The latest click still has a growing half steps - 1 steps after it lands. With a delay of 10
    // to 36 and 24 steps, t runs from 11 to 59.
    const int last = delay.latestSteps + half.steps - 1;
    for (int t = delay.earliestSteps + 1; t <= last; ++t) {
        // The earliest landing gives the largest box at each t. It is capped at steps - 1 because
        // the last step completes the half before the balls move.
        const Rect r = half.after(std::min(t - delay.earliestSteps, half.steps - 1));
        for (const auto& course : courses)
            if (t <= static_cast<int>(course.size()) && touches(course[t - 1], r, margin))
                return true;
    }
    return false;
}

// The first index whose cell corner is at or after p - kBall; adding kCell - 1 rounds the division
// up, so with 12-pixel cells a difference of 24 gives 2 and 25 gives 3.
int firstCell(int p) { return (p - kBall + kCell - 1) / kCell; }
int lastCell(int p) { return (p + kBall) / kCell; }

// Empty cells that the new wall and the closing of the areas without balls fill.
int gainOf(const PlayfieldView& view, const Candidate& c, const std::vector<CoursePoint>& balls) {
    const int w = view.columns();
    const int h = view.rows();
    // 0 is filled or new wall, 1 is empty and not reached, 2 is reached by a ball.
    std::vector<char> open(static_cast<size_t>(w) * h, 0);
    int before = 0;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            if (view.isEmpty(col, row)) {
                open[static_cast<size_t>(row) * w + col] = 1;
                ++before;
            }
    for (int i = c.from; i <= c.to; ++i)
        open[c.vertical ? static_cast<size_t>(i) * w + c.col : static_cast<size_t>(c.row) * w + i] = 0;

    std::deque<std::pair<int, int>> queue;
    auto reach = [&](int col, int row) {
        if (col < 0 || row < 0 || col >= w || row >= h) return;
        char& cell = open[static_cast<size_t>(row) * w + col];
        if (cell != 1) return;
        // Marked when queued, not when taken out, so a cell enters the queue once and reached
        // counts cells correctly.
        cell = 2;
        queue.push_back({col, row});
    };
    for (const CoursePoint& ball : balls)
        for (int row = firstCell(ball.y); row <= lastCell(ball.y); ++row)
            for (int col = firstCell(ball.x); col <= lastCell(ball.x); ++col) reach(col, row);
    int reached = 0;
    while (!queue.empty()) {
        const auto [col, row] = queue.front();
        queue.pop_front();
        ++reached;
        reach(col - 1, row);
        reach(col + 1, row);
        reach(col, row - 1);
        reach(col, row + 1);
    }
    // The wall's own cells were counted in before but cannot be reached, so they are part of the
    // gain. Without balls the gain is every empty cell.
    return before - reached;
}

std::vector<std::vector<CoursePoint>> coursesOf(const PlayfieldView& view,
                                                const std::vector<BallMotion>& balls,
                                                int steps) {
    // A ball whose way is unknown adds one course per possible way. A wall must then miss all of
    // them, and an area counts as won only if none of them ends in it.
    std::vector<std::vector<CoursePoint>> courses;
    for (const BallMotion& ball : balls)
        for (const BallMotion::Way& way : ball.ways)
            // The seen corner is the truncated position; the middle of that pixel is the
            // best guess of the exact one.
            courses.push_back(traceBall(
                view, {ball.at.x + 0.5, ball.at.y + 0.5, way.dx, way.dy}, steps));
    return courses;
}
}  // namespace

bool wallAtRisk(const PlayfieldView& view, const std::vector<BallMotion>& balls,
                const WallChoice& wall, const ClickDelay& delay, int marginPx) {
    const Candidate c = candidateAt(view, wall.col, wall.row, wall.vertical);
    const int steps = delay.latestSteps + std::max(c.halves[0].steps, c.halves[1].steps);
    const auto courses = coursesOf(view, balls, steps);
    return halfAtRisk(c.halves[0], delay, courses, marginPx) ||
           halfAtRisk(c.halves[1], delay, courses, marginPx);
}

std::optional<WallChoice> chooseWall(const PlayfieldView& view,
                                     const std::vector<BallMotion>& balls, bool pointerVertical,
                                     const PlanSettings& settings) {
    // No half can need more steps than the longer side of the field has pixels, so courses traced
    // once to this horizon serve every candidate.
    const int longestWallSteps = kCell * std::max(view.columns(), view.rows());
    const int horizon = std::max(settings.sameDirection.latestSteps,
                                 settings.afterFlip.latestSteps) +
                        longestWallSteps;
    const auto courses = coursesOf(view, balls, horizon);

    std::optional<WallChoice> best;
    for (int row = 1; row < view.rows() - 1; ++row)
        for (int col = 1; col < view.columns() - 1; ++col) {
            if (!view.isEmpty(col, row)) continue;
            for (bool vertical : {true, false}) {
                if (!settings.mayTurn && vertical != pointerVertical) continue;
                const Candidate c = candidateAt(view, col, row, vertical);
                const ClickDelay& delay =
                    vertical == pointerVertical ? settings.sameDirection : settings.afterFlip;
                if (halfAtRisk(c.halves[0], delay, courses, settings.marginPx) ||
                    halfAtRisk(c.halves[1], delay, courses, settings.marginPx))
                    continue;
                const int steps = std::max(c.halves[0].steps, c.halves[1].steps);
                // The middle of the delay stands for the landing: 10 to 36 gives 23, and with 33
                // steps the balls are taken at step 56, which is index 55 of a course.
                const int done = std::min(horizon, (delay.earliestSteps + delay.latestSteps) / 2 + steps);
                std::vector<CoursePoint> ballsThen;
                for (const auto& course : courses) ballsThen.push_back(course[done - 1]);
                const int gain = gainOf(view, c, ballsThen);
                // On a full tie the earlier candidate stays: upper rows first, then left columns,
                // then vertical before horizontal.
                if (!best || gain > best->gainCells ||
                    (gain == best->gainCells && steps < best->steps))
                    best = WallChoice{col, row, vertical, gain, steps};
            }
        }
    return best;
}

std::optional<WallChoice> chooseHit(const PlayfieldView& view,
                                    const std::vector<BallMotion>& balls, bool pointerVertical,
                                    const PlanSettings& settings) {
    if (balls.empty() || balls.front().ways.empty()) return std::nullopt;
    const BallMotion& ball = balls.front();
    const int when = (settings.confirm.earliestSteps + settings.confirm.latestSteps) / 2;
    CoursePoint then{ball.at.x, ball.at.y};
    // Only a single known way can be traced; otherwise the seen position is used. The test on when
    // also keeps back() from being called on a course of no steps.
    if (ball.ways.size() == 1 && when > 0) {
        const BallMotion::Way way = ball.ways.front();
        then = traceBall(view, {ball.at.x + 0.5, ball.at.y + 0.5, way.dx, way.dy}, when).back();
    }
    // The ball's middle picks the cell, and the clamp keeps it off the outer ring. It needs a
    // field of at least three columns and rows.
    const int col = std::clamp((then.x + kBall / 2) / kCell, 1, view.columns() - 2);
    const int row = std::clamp((then.y + kBall / 2) / kCell, 1, view.rows() - 2);
    return WallChoice{col, row, pointerVertical, 0, 0};
}
