#pragma once

#include <vector>

#include "harness/image.h"

// A ball as seen: the top-left corner of its 12 by 12 picture, in playfield pixels.
struct SeenBall {
    int x = 0;
    int y = 0;
};

// Whether two readings show the balls at the same places, in the same order: a level
// whose balls moved has drawn a new frame.
bool sameBalls(const std::vector<SeenBall>& a, const std::vector<SeenBall>& b);

// A growing wall half as seen: the pixels it covers, both corners included, in
// playfield pixels. Red halves grow up or left, blue ones down or right.
struct SeenWall {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool red = false;
};

// What a player sees of a level's playfield in one picture of the game's window: the
// grid's size, which cells are still empty (coloured tiles), the balls (white discs)
// and the growing wall halves (red and blue bars). Playfield pixel (0, 0) is the grid's
// outer top-left corner at window pixel (30, 30); cells are 12 pixels; the border ring
// of cells is never drawn, so its size shows as background around the tiles.
class PlayfieldView {
public:
    static constexpr int kOriginXPx = kPlayfieldXPx;
    static constexpr int kOriginYPx = kPlayfieldYPx;
    static constexpr int kCellPx = 12;
    static constexpr int kBallPx = 12;

    // Reads a picture of the 640 by 480 window. found() is false when no playfield shows.
    // hidden: empty, or a flag per window pixel, row by row, for pixels that something
    // else covers (the pointer); those say nothing about cells, balls or walls.
    static PlayfieldView read(const Image& window, const std::vector<char>& hidden = {});

    PlayfieldView() = default;
    // A view from known cells, for planning tests. columns and rows count the border
    // ring; empty holds columns * rows flags, row by row; border flags are ignored.
    PlayfieldView(int columns, int rows, std::vector<bool> empty, std::vector<SeenBall> balls,
                  std::vector<SeenWall> growing = {});

    // The same cells and walls with other balls.
    PlayfieldView withBalls(std::vector<SeenBall> balls) const;

    bool found() const { return columns_ > 2 && rows_ > 2; }
    // Cells across and down, the border ring included.
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // False for the border ring and outside the grid.
    bool isEmpty(int col, int row) const;
    int emptyCells() const;
    int interiorCells() const { return (columns_ - 2) * (rows_ - 2); }
    // Filled share of the interior in whole per cent, as the game counts it.
    int percentFilled() const;
    const std::vector<SeenBall>& balls() const { return balls_; }
    const std::vector<SeenWall>& growing() const { return growing_; }

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<bool> empty_;  // [row * columns_ + col]
    std::vector<SeenBall> balls_;
    std::vector<SeenWall> growing_;
};
