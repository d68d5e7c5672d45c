#pragma once

#include <memory>

#include "draw/bitmap.h"

// An axis-aligned rectangle in playfield pixels with an optional picture that it owns.
// Both corners belong to the rectangle, so boxes that merely touch collide; the corners
// may be given in either order.
class Box {
public:
    // Left x, top y, right x, bottom y; takes ownership of pic (may be null).
    Box(int x1, int y1, int x2, int y2, Bitmap* pic);
    // A plain box over the source's rectangle as its getters report it, without picture.
    Box(const Box& source);
    Box& operator=(const Box&) = delete;
    virtual ~Box();

    // True when the two rectangles overlap or touch; neither box changes.
    virtual bool collide(Box* other) const;
    // Destroys the held picture unless it is pic, and takes ownership of pic (may be null).
    virtual void setPic(Bitmap* pic);
    // The held picture, still owned by the box; may be null.
    virtual Bitmap* getPic();
    virtual void setCoord(int x1, int y1, int x2, int y2);
    // Draws the picture, masked, at (getX1(), getY1()); nothing without a picture.
    virtual void draw(Bitmap* dest);
    virtual int getX1() const;
    virtual int getY1() const;
    virtual int getX2() const;
    virtual int getY2() const;
    // Writes "What.." on stdout.
    virtual void print();

private:
    int x1;
    int y1;
    int x2;
    int y2;
    std::unique_ptr<Bitmap> pic;
};
