#include "playfield/ball.h"

#include <gtest/gtest.h>

#include <string>

#include "grid_text.h"
#include "playfield/landscape.h"

namespace {

constexpr double kSpeed = 0.9;
constexpr int kDiameter = 12;

struct BounceCase {
    const char* name;
    int x, y, heading;
    int e, f, g, h;  // the other box
    int heading2;    // after the bounce
    int x2, y2;      // position once clear
    double exactX, exactY;
};

// A ball at (100, 100), square to (112, 112), against boxes it touches.
const BounceCase kBounces[] = {
    {"right side off a wall", 100, 100, 45, 110, 0, 122, 400, 135, 97, 102, 97.4544, 102.5456},
    {"right wins a tie with bottom", 100, 100, 45, 110, 110, 200, 200, 135, 97, 102, 97.4544,
     102.5456},
    {"top side", 100, 100, 315, 0, 90, 400, 101, 45, 102, 102, 102.5456, 102.5456},
    {"left side moving up", 100, 100, 225, 90, 0, 101, 400, 315, 102, 97, 102.5456, 97.4544},
    {"left side moving down", 100, 100, 135, 90, 0, 101, 400, 45, 102, 102, 102.5456, 102.5456},
    {"top wins a tie with left", 100, 100, 225, 90, 90, 101, 101, 135, 97, 102, 97.4544,
     102.5456},
    {"bottom side", 100, 100, 45, 0, 111, 400, 130, 315, 101, 98, 101.2728, 98.7272},
    {"merely touching counts as depth 0", 100, 100, 45, 112, 0, 130, 400, 135, 99, 100, 99.3636,
     100.6364},
    // A wall that completes right beside a ball leaving it must not turn the ball into it.
    {"leaving the touched side keeps the heading", 100, 100, 135, 112, 0, 124, 400, 135, 99, 100,
     99.3636, 100.6364},
    {"corner tie on a side it leaves goes to the side it enters", 204, 240, 135, 192, 228, 204,
     240, 45, 205, 241, 205.2728, 241.2728},
};

TEST(Ball, BouncesOffTheSideOfLeastDepthAndStepsClear) {
    for (const auto& c : kBounces) {
        Ball ball(c.x, c.y, c.heading, kSpeed, kDiameter);
        Box other(c.e, c.f, c.g, c.h, nullptr);
        ASSERT_TRUE(ball.collide(&other)) << c.name;
        ball.collision(&other);
        EXPECT_EQ(ball.getHeading(), c.heading2) << c.name;
        EXPECT_EQ(ball.getX1(), c.x2) << c.name;
        EXPECT_EQ(ball.getY1(), c.y2) << c.name;
        EXPECT_NEAR(ball.getExactX(), c.exactX, 1e-4) << c.name;
        EXPECT_NEAR(ball.getExactY(), c.exactY, 1e-4) << c.name;
        EXPECT_FALSE(ball.collide(&other)) << c.name;
    }
}

TEST(Ball, WhollyInsideKeepsHeadingComplainsOnceAndPassesThrough) {
    Ball ball(100, 100, 45, kSpeed, kDiameter);
    Box other(50, 50, 200, 200, nullptr);
    testing::internal::CaptureStdout();
    ball.collision(&other);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WHAT THE FUCK\n");
    EXPECT_EQ(ball.getHeading(), 45);
    EXPECT_GT(ball.getX1(), 200);
    EXPECT_FALSE(ball.collide(&other));
}

TEST(Ball, StepsOutOfAnotherBallNoFurtherThanTheWall) {
    Bitmap picture(600, 400);
    Landscape walls(12, &picture);
    struct Case {
        const char* name;
        const Landscape* walls;
        int x;
    };
    // Ball (14, 100) lies 8 pixels deep in ball (18, 100); stepping out leftward it meets
    // the left border at x = 12.
    const Case cases[] = {{"stops short of the border", &walls, 13},
                          {"without walls it steps until clear", nullptr, 5}};
    for (const auto& c : cases) {
        Ball ball(14, 100, 45, kSpeed, kDiameter);
        Ball other(18, 100, 225, kSpeed, kDiameter);
        Box snapshot(other);
        ball.collision(&snapshot, c.walls);
        EXPECT_EQ(ball.getHeading(), 135) << c.name;
        EXPECT_EQ(ball.getX1(), c.x) << c.name;
    }
}

TEST(Ball, NeverSinksIntoTheEndOfANarrowPocket) {
    // A dead end one cell wide: the 13-pixel square touches both sides at once, and the
    // first touching box in list order is always a side wall, never the end.
    const Grid pocket = {
        "#####",
        "#...#",
        "#...#",
        "#.###",
        "#.###",
        "#####",
    };
    for (int heading : {45, 135}) {
        Bitmap picture = pictureFor(pocket);
        Landscape walls(12, &picture);
        addWalls(walls, pocket);
        walls.rebuildMap();
        Ball ball(12, 34, heading, kSpeed, kDiameter);
        for (int i = 0; i < 500; ++i) {
            ball.move();
            ball.bounceOffWalls(walls);
            const int cx = ball.getX1() + 6, cy = ball.getY1() + 6;
            ASSERT_EQ(pocket[cy / 12][cx / 12], '.') << "step " << i << " heading " << heading;
        }
    }
}

TEST(Ball, BouncesOffTheBoxItRunsIntoNotTheFirstItTouches) {
    // Moving down and right along the top border, into a wall on its right: the border
    // comes first in the list but the ball is leaving it.
    Bitmap picture(600, 400);
    Landscape walls(12, &picture);
    walls.addBox(new Box(36, 12, 48, 408, nullptr));
    Ball ball(24, 12, 45, kSpeed, kDiameter);
    ball.move();
    ASSERT_EQ(walls.collide(&ball), walls.getBoxes()[0].get()) << "the top border";
    ball.bounceOffWalls(walls);
    EXPECT_EQ(ball.getHeading(), 135);
    EXPECT_LE(ball.getX2(), 35);
    EXPECT_GE(ball.getY1(), 12);
}

TEST(Ball, SquareIsOnePixelWiderThanItsPicture) {
    Ball ball(7, 9, 45, kSpeed, kDiameter);
    EXPECT_EQ(ball.getX2(), 19);
    EXPECT_EQ(ball.getY2(), 21);
    BITMAP* pic = ball.getPic()->getBitmap();
    EXPECT_EQ(pic->w, 12);
    EXPECT_EQ(getpixel(pic, 6, 6), makecol(255, 255, 255));
    EXPECT_EQ(getpixel(pic, 6, 2), makecol(255, 255, 255)) << "radius 4";
    EXPECT_EQ(getpixel(pic, 6, 1), Bitmap::kMaskColor);
    EXPECT_EQ(getpixel(pic, 0, 0), Bitmap::kMaskColor);
}

TEST(Ball, MovesAlongItsHeadingAndTruncatesTowardZero) {
    Ball ball(100, 100, 45, kSpeed, kDiameter);
    ball.move();
    EXPECT_NEAR(ball.getExactX(), 100.6364, 1e-4);
    EXPECT_NEAR(ball.getExactY(), 100.6364, 1e-4);
    EXPECT_EQ(ball.getX1(), 100);

    Ball left(0, 0, 180, 0.5, kDiameter);
    left.move();
    EXPECT_DOUBLE_EQ(left.getExactX(), -0.5);
    EXPECT_EQ(left.getX1(), 0) << "-0.5 truncates to 0, not -1";
}

TEST(Ball, IncSpeedAddsToTheSpeed) {
    Ball ball(0, 0, 0, kSpeed, kDiameter);
    ball.incSpeed(0.5f);
    EXPECT_DOUBLE_EQ(ball.getSpeed(), 1.4);
}

}  // namespace
