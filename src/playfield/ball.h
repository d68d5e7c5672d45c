#pragma once

#include "playfield/box.h"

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
    // side of least depth and steps the ball until it is clear of other.
    void collision(Box* other);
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
    int diameter;
    int x;
    int y;
    double exactX;
    double exactY;
    int heading;
    double speed;
};
