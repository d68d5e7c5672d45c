/*
 * Pins down how a Box treats its rectangle and its picture. A table of rectangle pairs is run
 * through collide() and through touches() on the extents, in both directions, so the two ways of
 * asking must agree. The other cases mostly concern the picture: a Box owns the Bitmap it is
 * given, a copy takes over the coordinates alone, and drawing skips mask-coloured pixels.
 */
#include "playfield/box.h"

#include <gtest/gtest.h>

#include "playfield/ball.h"

namespace {

struct Rect {
    int x1, y1, x2, y2;
};

struct OverlapCase {
    const char* name;
    Rect a;
    Rect b;
    bool collide;
};

// Edges are inclusive: 10 against 10 meets, 10 against 11 does not. Corners may come in either
// order, so {20, 20, 10, 10} spans 10 to 20 and meets {20, 0, 30, 10} at the point (20, 10).
const OverlapCase kOverlapCases[] = {
    {"shared column counts", {0, 0, 10, 10}, {10, 0, 20, 10}, true},
    {"one pixel apart", {0, 0, 10, 10}, {11, 0, 20, 10}, false},
    {"shared row counts", {0, 0, 10, 10}, {0, 10, 10, 20}, true},
    {"below", {0, 0, 10, 10}, {0, 11, 10, 20}, false},
    {"shared corner point counts", {0, 0, 10, 10}, {10, 10, 20, 20}, true},
    {"overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, true},
    {"inside", {0, 0, 100, 100}, {40, 40, 50, 50}, true},
    {"swapped corners touch", {20, 20, 10, 10}, {20, 0, 30, 10}, true},
    {"swapped corners apart", {20, 20, 10, 10}, {21, 0, 30, 10}, false},
    {"zero width crossing", {5, 0, 5, 30}, {0, 30, 5, 40}, true},
    {"zero width beside", {5, 0, 5, 30}, {6, 0, 10, 30}, false},
    {"zero width below", {5, 0, 5, 30}, {0, 31, 10, 40}, false},
};

TEST(Box, CollideCountsTouchingEdgesAndIsSymmetricAsDoExtents) {
    for (const auto& c : kOverlapCases) {
        Box a(c.a.x1, c.a.y1, c.a.x2, c.a.y2, nullptr);
        Box b(c.b.x1, c.b.y1, c.b.x2, c.b.y2, nullptr);
        EXPECT_EQ(a.collide(&b), c.collide) << c.name;
        EXPECT_EQ(b.collide(&a), c.collide) << c.name << " (reversed)";
        EXPECT_EQ(touches(extentOf(a), extentOf(b)), c.collide) << c.name << " (extents)";
        EXPECT_EQ(touches(extentOf(b), extentOf(a)), c.collide) << c.name << " (extents reversed)";
    }
}

TEST(Box, CopyHasNoPictureAndLeavesTheSourcesIntact) {
    Box source(3, 4, 15, 16, new Bitmap(12, 12));
    Bitmap* pic = source.getPic();
    {
        // The copy dies at the end of this block, before the source is checked, so a copy that
        // shared and deleted the picture would show up below.
        Box copy(source);
        EXPECT_EQ(copy.getPic(), nullptr);
        EXPECT_EQ(copy.getX1(), 3);
        EXPECT_EQ(copy.getY2(), 16);
        Bitmap target(20, 20);
        target.fill(7);
        copy.draw(&target);
        EXPECT_EQ(getpixel(target.getBitmap(), 5, 5), 7) << "a copy draws nothing";
    }
    EXPECT_EQ(source.getPic(), pic);
    EXPECT_EQ(pic->getWidth(), 12) << "the source's picture survives the copy";
}

TEST(Box, CopyOfBallIsItsSquareAtThatMoment) {
    // Heading 0 at speed 2 takes the ball from x 100 to 102, while the snapshot must stay at 100
    // to 112.
    Ball ball(100, 50, 0, 2.0, 12);
    Box snapshot(ball);
    ball.move();
    EXPECT_EQ(snapshot.getX1(), 100);
    EXPECT_EQ(snapshot.getY1(), 50);
    EXPECT_EQ(snapshot.getX2(), 112);
    EXPECT_EQ(snapshot.getY2(), 62);
    EXPECT_EQ(snapshot.getPic(), nullptr);
    EXPECT_EQ(ball.getX1(), 102);
}

TEST(Box, SetPicKeepsTheSamePictureAndDropsOnNull) {
    Box box(0, 0, 4, 4, new Bitmap(4, 4));
    Bitmap* pic = box.getPic();
    box.setPic(pic);
    EXPECT_EQ(box.getPic(), pic);
    EXPECT_EQ(pic->getWidth(), 4) << "still alive";
    // The box lets go of its bitmap here, so pic must not be read from now on.
    box.setPic(nullptr);
    EXPECT_EQ(box.getPic(), nullptr);
}

TEST(Box, DrawsItsPictureMaskedAtItsCorner) {
    auto* pic = new Bitmap(2, 1);
    putpixel(pic->getBitmap(), 0, 0, 0x1234);
    putpixel(pic->getBitmap(), 1, 0, Bitmap::kMaskColor);
    Box box(3, 2, 5, 3, pic);
    Bitmap target(8, 8);
    target.fill(7);
    box.draw(&target);
    EXPECT_EQ(getpixel(target.getBitmap(), 3, 2), 0x1234);
    EXPECT_EQ(getpixel(target.getBitmap(), 4, 2), 7);
}

TEST(Box, PrintWritesWhat) {
    Box box(0, 0, 1, 1, nullptr);
    testing::internal::CaptureStdout();
    box.print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "What..\n");
}

}  // namespace
