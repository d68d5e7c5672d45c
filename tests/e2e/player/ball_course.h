#pragma once

#include <vector>

#include "player/playfield_view.h"

// A ball's position in playfield pixels: the top-left corner of its square.
struct CoursePoint {
    int x = 0;
    int y = 0;
};

// A ball about to move: where it is and which way it goes along each axis (+1 or -1).
struct BallHeading {
    double x = 0;
    double y = 0;
    int dx = 1;
    int dy = 1;
};

// Where a ball will be after each of the next `steps` update steps, as the game moves
// it: 0.9 pixel a step along its diagonal, turning back from the wall cells it touches
// (the border and every cell the view does not show as empty). Other balls and walls
// still growing are not taken into account. Element i is the position after step i + 1.
std::vector<CoursePoint> traceBall(const PlayfieldView& view, BallHeading ball, int steps);

// Whether a ball square at (x, y) touches a wall cell of the view; touching edges count.
bool ballTouchesWall(const PlayfieldView& view, int x, int y);
