/*
 * Grows a rectangle by one pixel per step on the side its direction names, rebuilding its
 * one-colour box from the coordinates each time.
 */
#include "playfield/mover.h"
#include "report/report.h"

#include <cstdio>

Mover::Mover(int x1, int y1, int x2, int y2, int direction, int color)
    : x1(x1), y1(y1), x2(x2), y2(y2), direction(direction), color(color) {
    makeBox();
}

Mover::~Mover() = default;

void Mover::makeBox() {
    auto* pic = new Bitmap(x2 - x1, y2 - y1);
    pic->fill(color);
    box = std::make_unique<Box>(x1, y1, x2, y2, pic);
}

void Mover::move() {
    switch (direction) {
    case kLeft: --x1; break;
    case kRight: ++x2; break;
    case kUp: --y1; break;
    case kDown: ++y2; break;
    }
    box.reset();
    makeBox();
}

int Mover::getXFront() const {
    switch (direction) {
    case kLeft: return x1;
    case kRight: return x2;
    // Across the direction of growth the front is the midpoint, rounded toward zero: 100 and 105
    // give 102.
    default: return (x1 + x2) / 2;
    }
}

int Mover::getYFront() const {
    switch (direction) {
    case kUp: return y1;
    case kDown: return y2;
    default: return (y1 + y2) / 2;
    }
}

void Mover::loseBox() {
    say("Lose");
    // release() gives up the box without deleting it, so getBox() returns null until the next
    // move().
    static_cast<void>(box.release());
}

void Mover::Draw(Bitmap* dest) {
    if (box) box->draw(dest);
}
