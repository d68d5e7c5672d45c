#include "playfield/ball.h"

#include <algorithm>
#include <cstdio>

#include "playfield/funcs.h"
#include "playfield/landscape.h"
#include "report/report.h"

namespace {
// Headings are whole degrees, so a real direction is never this close to 0.
constexpr double kAxisEpsilon = 1e-9;

// Headings stay within 0 to 359 degrees. Across a horizontal side the mirror image is
// a full turn less the heading; across a vertical side it is a half turn less the
// heading, with a full turn added for the headings above the side's threshold, which
// would otherwise go below 0.
constexpr int kFullTurnDegrees = 360;
constexpr int kHalfTurnDegrees = 180;
constexpr int kRightSideThresholdDegrees = 89;
constexpr int kLeftSideThresholdDegrees = 179;

int mirroredAcrossVertical(int heading, int threshold) {
    return heading > threshold ? kFullTurnDegrees + kHalfTurnDegrees - heading
                               : kHalfTurnDegrees - heading;
}

// How far a square has pressed into a wall: the smaller overlap of the two axes, both
// edges counted; 0 when apart.
int pressedInto(const Extent& square, const Extent& wall) {
    const int x = std::min(square.right, wall.right) - std::max(square.left, wall.left) + 1;
    const int y = std::min(square.bottom, wall.bottom) - std::max(square.top, wall.top) + 1;
    return x > 0 && y > 0 ? std::min(x, y) : 0;
}
}  // namespace

Ball::Ball(int x, int y, int heading, double speed, int diameter)
    : Box(-1, -1, -1, -1, nullptr),
      diameter(diameter),
      x(x),
      y(y),
      exactX(x),
      exactY(y),
      heading(heading),
      headingCos(Tcos(heading)),
      headingSine(Tsine(heading)),
      speed(speed) {
    Bitmap work(diameter, diameter);
    work.fill(Bitmap::kMaskColor);
    work.circlefill(diameter / 2, diameter / 2, diameter / 3, makecol(255, 255, 255));
    setPic(new Bitmap(work));
}

Ball::~Ball() = default;

void Ball::setHeading(int degrees) {
    heading = degrees;
    headingCos = Tcos(degrees);
    headingSine = Tsine(degrees);
}

void Ball::move() {
    exactX += headingCos * speed;
    exactY += headingSine * speed;
    x = static_cast<int>(exactX);
    y = static_cast<int>(exactY);
}

bool Ball::movingToward(Side side) const {
    switch (side) {
    case Side::Right: return headingCos > kAxisEpsilon;
    case Side::Left: return headingCos < -kAxisEpsilon;
    case Side::Top: return headingSine < -kAxisEpsilon;
    case Side::Bottom: return headingSine > kAxisEpsilon;
    case Side::None: break;
    }
    return false;
}

Ball::Side Ball::sideToward(Box* other, bool* inside) const {
    const Extent s = extentOf(*this);
    const int e = other->getX1(), f = other->getY1(), g = other->getX2(), h = other->getY2();
    const struct {
        int depth;
        Side side;
    } depths[] = {{s.right - e, Side::Right},
                  {h - s.top, Side::Top},
                  {g - s.left, Side::Left},
                  {s.bottom - f, Side::Bottom}};

    // Strict comparisons: on equal depths the earlier side wins.
    int best = diameter;
    Side side = Side::None;
    for (const auto& candidate : depths) {
        if (candidate.depth >= 0 && candidate.depth < best) {
            best = candidate.depth;
            side = candidate.side;
        }
    }
    if (inside) *inside = side == Side::None;
    if (side == Side::None || movingToward(side)) return side;

    // The shallowest side is one the ball is leaving; reflecting there would turn the
    // ball into the box. Only sides it moves toward may reflect it.
    best = diameter;
    side = Side::None;
    for (const auto& candidate : depths) {
        if (movingToward(candidate.side) && candidate.depth >= 0 && candidate.depth < best) {
            best = candidate.depth;
            side = candidate.side;
        }
    }
    return side;
}

void Ball::bounceOffWalls(const Landscape& walls) {
    auto across = [](Side side) { return side == Side::Right || side == Side::Left; };
    Side first = Side::None;
    // The square is read once per pass over the walls: only a bounce moves the ball.
    Extent mine = extentOf(*this);
    // A touching box that the ball is already leaving needs no bounce and must not hide
    // the one it runs into.
    for (const auto& wall : walls.getBoxes()) {
        if (!touches(extentOf(*wall), mine)) continue;
        first = sideToward(wall.get(), nullptr);
        if (first == Side::None) continue;
        collision(wall.get(), &walls);
        break;
    }
    if (first == Side::None) return;
    mine = extentOf(*this);
    for (const auto& wall : walls.getBoxes()) {
        if (!touches(extentOf(*wall), mine)) continue;
        const Side side = sideToward(wall.get(), nullptr);
        if (side == Side::None || across(side) == across(first)) continue;
        collision(wall.get(), &walls);
        return;
    }
}

void Ball::collision(Box* other, const Landscape* walls) {
    bool inside = false;
    switch (sideToward(other, &inside)) {
    case Side::Right:
        setHeading(mirroredAcrossVertical(heading, kRightSideThresholdDegrees));
        break;
    case Side::Left:
        setHeading(mirroredAcrossVertical(heading, kLeftSideThresholdDegrees));
        break;
    case Side::Top:
    case Side::Bottom:
        setHeading(kFullTurnDegrees - heading);
        break;
    case Side::None:
        if (inside) say("WHAT THE FUCK");
        break;
    }

    while (collide(other)) {
        const Extent before = extentOf(*this);
        const double beforeX = exactX, beforeY = exactY;
        move();
        if (walls && pressesDeeper(before, other, *walls)) {
            exactX = beforeX;
            exactY = beforeY;
            x = before.left;
            y = before.top;
            break;
        }
    }
}

bool Ball::pressesDeeper(const Extent& before, Box* other, const Landscape& walls) const {
    const Extent now = extentOf(*this);
    for (const auto& wall : walls.getBoxes()) {
        if (wall.get() == other) continue;
        const Extent w = extentOf(*wall);
        if (pressedInto(now, w) > pressedInto(before, w)) return true;
    }
    return false;
}

void Ball::incSpeed(float amount) { speed += amount; }

int Ball::getX1() const { return x; }
int Ball::getY1() const { return y; }
int Ball::getX2() const { return x + diameter; }
int Ball::getY2() const { return y + diameter; }
