#pragma once

#include <optional>
#include <vector>

#include "player/ball_course.h"
#include "player/playfield_view.h"

// A ball as the player follows it: where it was last seen and the ways it may be going
// along each axis, (+1 or -1, +1 or -1); all four when nothing is known yet.
struct BallMotion {
    SeenBall at;
    struct Way {
        int dx, dy;
    };
    std::vector<Way> ways;
};

// A wall to start: the cell to click and the pointer direction it needs.
struct WallChoice {
    int col = 0;
    int row = 0;
    bool vertical = true;
    int gainCells = 0;  // cells filled once it is complete, its own included
    int steps = 0;      // update steps from its start until both halves are complete
};

// When a click may take effect, in update steps after the frame that was read.
struct ClickDelay {
    int earliestSteps = 0;
    int latestSteps = 0;
};

struct PlanSettings {
    // From the frame a wall is chosen on to its start: the pointer is moved there, and
    // seen there, before the click.
    ClickDelay sameDirection{10, 36};
    ClickDelay afterFlip{22, 50};  // the pointer is turned with a right click first
    // From the frame that shows the pointer in place to the start of the wall.
    ClickDelay confirm{0, 20};
    int marginPx = 2;  // kept between a ball's predicted square and a half
    // false: only walls in the direction the pointer shows.
    bool mayTurn = true;
};

// Of the walls that no ball can touch while they grow, whenever within its delay the
// click takes effect, the one that fills most cells, the quicker one on a tie. Nothing
// when every wall is at risk. pointerVertical: the direction the pointer shows now.
std::optional<WallChoice> chooseWall(const PlayfieldView& view,
                                     const std::vector<BallMotion>& balls, bool pointerVertical,
                                     const PlanSettings& settings);

// Whether a ball may touch a half of the wall while it grows, whenever within the
// delay its click takes effect.
bool wallAtRisk(const PlayfieldView& view, const std::vector<BallMotion>& balls,
                const WallChoice& wall, const ClickDelay& delay, int marginPx);

// A wall across the first ball's way, where it will be when a click confirmed now
// takes effect: a ball that runs into a growing half costs a life. Nothing when there
// is no ball.
std::optional<WallChoice> chooseHit(const PlayfieldView& view,
                                    const std::vector<BallMotion>& balls, bool pointerVertical,
                                    const PlanSettings& settings);
