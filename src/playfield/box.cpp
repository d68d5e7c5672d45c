/*
 * Keeps a rectangle and owns its optional picture. Collision and drawing read the corners through
 * the virtual getters, so a subclass that overrides them, as Ball does, is tested and drawn where
 * it reports itself.
 */
#include "playfield/box.h"
#include "report/report.h"

#include <cstdio>

Box::Box(int x1, int y1, int x2, int y2, Bitmap* pic)
    : x1(x1), y1(y1), x2(x2), y2(y2), pic(pic) {}

Box::Box(const Box& source)
    : x1(source.getX1()), y1(source.getY1()), x2(source.getX2()), y2(source.getY2()) {}

Box::~Box() = default;

bool Box::collide(Box* other) const { return touches(extentOf(*this), extentOf(*other)); }

void Box::setPic(Bitmap* newPic) {
    // Resetting to the pointer already held would delete the picture and keep a dangling pointer.
    if (pic.get() != newPic) pic.reset(newPic);
}

Bitmap* Box::getPic() { return pic.get(); }

void Box::setCoord(int newX1, int newY1, int newX2, int newY2) {
    x1 = newX1;
    y1 = newY1;
    x2 = newX2;
    y2 = newY2;
}

void Box::draw(Bitmap* dest) {
    if (pic) pic->draw(getX1(), getY1(), dest);
}

int Box::getX1() const { return x1; }
int Box::getY1() const { return y1; }
int Box::getX2() const { return x2; }
int Box::getY2() const { return y2; }

void Box::print() { say("What.."); }
