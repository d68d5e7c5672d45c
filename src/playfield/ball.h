#pragma once

#include "playfield/box.h"

class Landscape;

// A bouncing ball: a square of diameter + 1 pixels (both corners included) that moves
// in a straight line at a fixed speed along a heading in whole degrees, keeping an exact
// position in doubles and reporting it truncated toward zero.
class Ball : public Box {
public:
    // Top-left corner (x, y) in playfield pixels, heading in degrees, speed in pixels
    // per step (positive), diameter in pixels. Makes the ball's picture.
    Ball(int x, int y, int heading, double speed, int diameter);
    ~Ball() override;

    // One step along the heading.
    void move();
    // Bounces off other, which the ball's square touches: reflects the heading by the
    // side of least depth that the ball is moving toward and steps the ball until it is
    // clear of other. A ball already moving away from every touching side keeps its
    // heading. With walls given, no step out of other presses the ball deeper into a wall
    // box: the stepping stops short of that. A square wholly inside other prints
    // "WHAT THE FUCK" and passes through.
    void collision(Box* other, const Landscape* walls = nullptr);
    // The bounce off the walls in one update step: off the first wall box, in list
    // order, that the ball touches and moves into; then, when in a corner the ball also
    // runs into a wall across the other axis, off the first such box as well.
    void bounceOffWalls(const Landscape& walls);
    // Adds amount to the speed; the game never calls it; kept as part of the class's published interface.
    void incSpeed(float amount);

    int getX1() const override;
    int getY1() const override;
    int getX2() const override;
    int getY2() const override;

    double getExactX() const { return exactX; }
    double getExactY() const { return exactY; }
    int getHeading() const { return heading; }
    double getSpeed() const { return speed; }

private:
    enum class Side { None, Right, Top, Left, Bottom };

    void setHeading(int degrees);
    bool movingToward(Side side) const;
    // The side to reflect by; *inside (when given) tells whether the square lies
    // wholly inside other.
    Side sideToward(Box* other, bool* inside) const;
    bool pressesDeeper(const Extent& before, Box* other, const Landscape& walls) const;

    int diameter;
    int x;
    int y;
    double exactX;
    double exactY;
    int heading;
    // Tcos and Tsine of heading, kept so that a step needs no trigonometry.
    double headingCos;
    double headingSine;
    double speed;
};
