/*
 * Checks the growing end of a wall: each move pushes one edge of its box out by a pixel, and the
 * box's picture and the reported front point follow. The second test covers handing the finished
 * box to a new owner.
 */
#include "playfield/mover.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kColor = 0x1234;

struct GrowCase {
    const char* name;
    int x1, y1, x2, y2, direction;
    int grownX1, grownY1, grownX2, grownY2;
    int frontX, frontY;
};

// Only the edge facing the direction moves. The front is that edge with the middle of the other
// axis, truncated: (13 + 24) / 2 = 18 and (25 + 36) / 2 = 30. Nothing stops growth at zero, so x1
// may become -1.
const GrowCase kGrowth[] = {
    {"up", 13, 23, 24, 24, Mover::kUp, 13, 22, 24, 24, 18, 22},
    {"left", 11, 25, 12, 36, Mover::kLeft, 10, 25, 12, 36, 10, 30},
    {"down", 13, 25, 24, 27, Mover::kDown, 13, 25, 24, 28, 18, 28},
    {"right", 13, 25, 14, 36, Mover::kRight, 13, 25, 15, 36, 15, 30},
    {"left past zero", 0, 25, 1, 36, Mover::kLeft, -1, 25, 1, 36, -1, 30},
};

TEST(Mover, GrowsOnePixelAndReportsTheMiddleOfItsFront) {
    for (const auto& c : kGrowth) {
        Mover mover(c.x1, c.y1, c.x2, c.y2, c.direction, kColor);
        EXPECT_EQ(mover.getBox()->getPic()->getWidth(), c.x2 - c.x1) << c.name;
        EXPECT_EQ(mover.getBox()->getPic()->getHeight(), c.y2 - c.y1) << c.name;
        mover.move();
        const Box* box = mover.getBox();
        EXPECT_EQ(box->getX1(), c.grownX1) << c.name;
        EXPECT_EQ(box->getY1(), c.grownY1) << c.name;
        EXPECT_EQ(box->getX2(), c.grownX2) << c.name;
        EXPECT_EQ(box->getY2(), c.grownY2) << c.name;
        EXPECT_EQ(mover.getBox()->getPic()->getWidth(), c.grownX2 - c.grownX1) << c.name;
        EXPECT_EQ(mover.getBox()->getPic()->getHeight(), c.grownY2 - c.grownY1) << c.name;
        EXPECT_EQ(getpixel(mover.getBox()->getPic()->getBitmap(), 0, 0), kColor) << c.name;
        EXPECT_EQ(mover.getXFront(), c.frontX) << c.name;
        EXPECT_EQ(mover.getYFront(), c.frontY) << c.name;
    }
}

TEST(Mover, LoseBoxHandsTheBoxOver) {
    std::unique_ptr<Box> box;
    {
        Mover mover(13, 23, 24, 24, Mover::kUp, kColor);
        testing::internal::CaptureStdout();
        // Taken before loseBox, which makes the mover give up its claim; otherwise both would
        // delete the box when the scope ends.
        box.reset(mover.getBox());
        mover.loseBox();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Lose\n");
    }
    EXPECT_EQ(box->getX1(), 13);
    EXPECT_EQ(box->getPic()->getWidth(), 11);
}

}  // namespace
