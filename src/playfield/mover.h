#pragma once

#include <memory>

#include "draw/bitmap.h"
#include "playfield/box.h"

// One half of a wall under construction: a solid rectangle in playfield pixels that grows
// by one pixel per step toward one side. It knows nothing of the grid or the balls.
class Mover {
public:
    enum Direction { kLeft = 1, kRight = 2, kUp = 3, kDown = 4 };

    // Rectangle (x2 > x1, y2 > y1), direction 1 to 4 and a 16-bit colour. Makes a box over
    // the rectangle with a (x2 - x1) by (y2 - y1) picture in that colour.
    Mover(int x1, int y1, int x2, int y2, int direction, int color);
    Mover(const Mover&) = delete;
    Mover& operator=(const Mover&) = delete;
    ~Mover();

    // Moves the growing edge out by one pixel and remakes the box and its picture.
    void move();
    // The middle of the growing edge.
    int getXFront() const;
    int getYFront() const;
    // The current box, still owned by the mover; invalid after the next move().
    Box* getBox() const { return box.get(); }
    // Writes "Lose" on stdout and hands the box over to whoever holds its pointer;
    // the game never calls it; kept as part of the class's published interface.
    void loseBox();
    // Draws the box's picture at its top-left corner. The level draws the box itself, so
    // the game never calls it; kept as part of the class's published interface.
    void Draw(Bitmap* dest);

private:
    void makeBox();

    int x1;
    int y1;
    int x2;
    int y2;
    int direction;
    int color;
    std::unique_ptr<Box> box;
};
