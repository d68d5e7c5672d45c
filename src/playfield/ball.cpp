#include "playfield/ball.h"

#include <cstdio>

#include "playfield/funcs.h"

namespace {
enum class Side { None, Right, Top, Left, Bottom };
}  // namespace

Ball::Ball(int x, int y, int heading, double speed, int diameter)
    : Box(-1, -1, -1, -1, nullptr),
      diameter(diameter),
      x(x),
      y(y),
      exactX(x),
      exactY(y),
      heading(heading),
      speed(speed) {
    Bitmap work(diameter, diameter);
    work.fill(Bitmap::kMaskColor);
    work.circlefill(diameter / 2, diameter / 2, diameter / 3, makecol(255, 255, 255));
    setPic(new Bitmap(work));
}

Ball::~Ball() = default;

void Ball::move() {
    exactX += Tcos(heading) * speed;
    exactY += Tsine(heading) * speed;
    x = static_cast<int>(exactX);
    y = static_cast<int>(exactY);
}

void Ball::collision(Box* other) {
    const int a = getX1(), b = getY1(), c = getX2(), d = getY2();
    const int e = other->getX1(), f = other->getY1(), g = other->getX2(), h = other->getY2();

    // Strict comparisons: on equal depths the earlier side wins.
    int best = diameter;
    Side side = Side::None;
    const struct {
        int depth;
        Side side;
    } depths[] = {{c - e, Side::Right}, {h - b, Side::Top}, {g - a, Side::Left}, {d - f, Side::Bottom}};
    for (const auto& candidate : depths) {
        if (candidate.depth >= 0 && candidate.depth < best) {
            best = candidate.depth;
            side = candidate.side;
        }
    }

    switch (side) {
    case Side::Right:
        heading = heading > 89 ? 540 - heading : 180 - heading;
        break;
    case Side::Left:
        heading = heading > 179 ? 540 - heading : 180 - heading;
        break;
    case Side::Top:
    case Side::Bottom:
        heading = 360 - heading;
        break;
    case Side::None:
        std::printf("WHAT THE FUCK\n");
        break;
    }

    while (collide(other)) move();
}

void Ball::incSpeed(float amount) { speed += amount; }

int Ball::getX1() const { return x; }
int Ball::getY1() const { return y; }
int Ball::getX2() const { return x + diameter; }
int Ball::getY2() const { return y + diameter; }
