#pragma once

#include <algorithm>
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
    // Writes "What.." on stdout; the game never calls it; kept as part of the class's published interface.
    virtual void print();

private:
    int x1;
    int y1;
    int x2;
    int y2;
    std::unique_ptr<Bitmap> pic;
};

// A box's rectangle as its getters report it, corners put in order: left <= right and
// top <= bottom.
struct Extent {
    int left;
    int top;
    int right;
    int bottom;
};

inline Extent extentOf(const Box& box) {
    const int x1 = box.getX1(), y1 = box.getY1(), x2 = box.getX2(), y2 = box.getY2();
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Whether two rectangles overlap or touch, edges included: the one rule behind
// Box::collide, for callers that read each rectangle through its getters only once.
inline bool touches(const Extent& a, const Extent& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
