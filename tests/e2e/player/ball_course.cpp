#include "player/ball_course.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kCell = PlayfieldView::kCellPx;
constexpr int kBall = PlayfieldView::kBallPx;
// 0.9 pixel a step along a 45-degree diagonal.
const double kAxisSpeedPx = 0.9 * std::sqrt(0.5);
// The game steps a bounced ball out of the wall; a few steps always suffice.
constexpr int kMaxClearingSteps = 40;

// First and last cell that a square from p to p + 12 touches, edges included.
int firstCell(int p) { return (p - kBall + kCell - 1) / kCell; }
int lastCell(int p) { return (p + kBall) / kCell; }

bool isWall(const PlayfieldView& view, int col, int row) { return !view.isEmpty(col, row); }

// How far the square at (x, y) has pressed into wall cell (col, row) from the side it
// moves toward along one axis; -1 when it does not move toward that side's cell edge.
int depthX(int x, int col, int dx) {
    return dx > 0 ? x + kBall - col * kCell : (col + 1) * kCell - x;
}
int depthY(int y, int row, int dy) {
    return dy > 0 ? y + kBall - row * kCell : (row + 1) * kCell - y;
}
}  // namespace

bool ballTouchesWall(const PlayfieldView& view, int x, int y) {
    for (int row = firstCell(y); row <= lastCell(y); ++row)
        for (int col = firstCell(x); col <= lastCell(x); ++col)
            if (isWall(view, col, row)) return true;
    return false;
}

std::vector<CoursePoint> traceBall(const PlayfieldView& view, BallHeading ball, int steps) {
    std::vector<CoursePoint> course;
    course.reserve(steps > 0 ? steps : 0);
    for (int i = 0; i < steps; ++i) {
        const int oldX = static_cast<int>(ball.x);
        const int oldY = static_cast<int>(ball.y);
        ball.x += ball.dx * kAxisSpeedPx;
        ball.y += ball.dy * kAxisSpeedPx;
        int x = static_cast<int>(ball.x);
        int y = static_cast<int>(ball.y);
        if (ballTouchesWall(view, x, y)) {
            const bool acrossX = ballTouchesWall(view, x, oldY);
            const bool acrossY = ballTouchesWall(view, oldX, y);
            if (acrossX || acrossY) {
                if (acrossX) ball.dx = -ball.dx;
                if (acrossY) ball.dy = -ball.dy;
            } else {
                // Only a corner is touched: the shallower side turns the ball, the
                // side across first on a tie, as the game's bounce does.
                int bestX = kBall;
                int bestY = kBall;
                for (int row = firstCell(y); row <= lastCell(y); ++row)
                    for (int col = firstCell(x); col <= lastCell(x); ++col)
                        if (isWall(view, col, row)) {
                            bestX = std::min(bestX, depthX(x, col, ball.dx));
                            bestY = std::min(bestY, depthY(y, row, ball.dy));
                        }
                if (bestX <= bestY)
                    ball.dx = -ball.dx;
                else
                    ball.dy = -ball.dy;
            }
            for (int n = 0; n < kMaxClearingSteps && ballTouchesWall(view, x, y); ++n) {
                ball.x += ball.dx * kAxisSpeedPx;
                ball.y += ball.dy * kAxisSpeedPx;
                x = static_cast<int>(ball.x);
                y = static_cast<int>(ball.y);
            }
        }
        course.push_back({x, y});
    }
    return course;
}
