/*
 * Checks how the 640 by 480 frame is scaled to a desktop, how points map between window and frame,
 * and how pixels are enlarged into blocks. The frame layout is shared by the point functions and
 * screenFrame, so setFrameLayout has to come before them.
 */
#include "draw/presenter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FitCase {
    int desktopW, desktopH;
    int scale;
};

TEST(Presenter, FittingScaleLeavesRoomForPanelsAndStopsAtFour) {
    // Width needs no spare room but height does: at scale 2 the frame is 1280 by 960, which fits
    // 1280 by 1024 and not 1280 by 1000. Scale 1 is the floor, also for a desktop size of zero or
    // below.
    const FitCase cases[] = {
        {1920, 1080, 2},  // 960 lines and the panels fit; 1440 do not
        {1280, 1024, 2},
        {1280, 1000, 1},  // 960 lines leave too little room
        {1366, 768, 1},   {1024, 768, 1}, {2560, 1440, 2}, {2560, 1600, 3},
        {3840, 2160, 4},  {7680, 4320, 4}, {640, 480, 1}, {0, 0, 1}, {-1, 1080, 1},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(fittingScale(640, 480, c.desktopW, c.desktopH), c.scale)
            << c.desktopW << "x" << c.desktopH;
    // This one keeps no room for panels, so 1920 by 1440 gives exactly 3.
    EXPECT_EQ(largestScaleIn(640, 480, 1920, 1080), 2);
    EXPECT_EQ(largestScaleIn(640, 480, 1920, 1440), 3);
    EXPECT_EQ(largestScaleIn(640, 480, 100, 100), 1);
}

TEST(Presenter, WindowPointsMapToTheFramePixelUnderThem) {
    // Scale 3 with the frame's corner at (10, 4). Window columns 10 to 12 all show frame column 0,
    // and 13 starts column 1. The way back gives a block's first pixel: 10 + 3 * 5 = 25.
    setFrameLayout({3, 10, 4}, 640, 480);
    EXPECT_EQ(framePointX(10), 0);
    EXPECT_EQ(framePointX(12), 0);
    EXPECT_EQ(framePointX(13), 1);
    EXPECT_EQ(framePointX(10 + 3 * 639 + 2), 639);
    EXPECT_EQ(framePointY(4 + 3 * 100), 100);
    EXPECT_EQ(windowPointX(5), 25);
    EXPECT_EQ(windowPointY(5), 19);
    EXPECT_EQ(framePointX(windowPointX(321)), 321);
    EXPECT_EQ(screenFrame().getWidth(), 640) << "above scale 1 the screens draw on a frame";
    // The layout stays in force after the test, so it ends at scale 1 without an offset.
    setFrameLayout({1, 0, 0}, 640, 480);
    EXPECT_EQ(framePointX(123), 123);
    EXPECT_EQ(framePointY(456), 456);
}

// A source whose every pixel differs from its neighbours.
BITMAP* numbered(int w, int h) {
    BITMAP* bmp = create_bitmap_ex(16, w, h);
    // The values run from 1 to w * h, 35 for the 7 by 5 source, so none equals the 0xFFFF that
    // marks untouched target pixels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) putpixel(bmp, x, y, y * w + x + 1);
    return bmp;
}

struct EnlargeCase {
    const char* name;
    int x, y, w, h;  // source rectangle
    int tx, ty, k;
};

TEST(Presenter, EnlargeMakesEachPixelAKByKBlockAndTouchesNothingElse) {
    const EnlargeCase cases[] = {
        {"doubled whole", 0, 0, 7, 5, 0, 0, 2},
        {"doubled at an odd offset", 0, 0, 7, 5, 3, 1, 2},
        {"tripled part", 2, 1, 3, 3, 1, 2, 3},
        {"quadrupled, cut at the target's edges", 0, 0, 7, 5, 5, 3, 4},
        {"rectangle partly outside the source", -2, -1, 20, 20, 0, 0, 2},
        {"scale 1 copies", 1, 1, 4, 3, 0, 0, 1},
    };
    for (const EnlargeCase& c : cases) {
        BITMAP* source = numbered(7, 5);
        BITMAP* target = create_bitmap_ex(16, 26, 17);
        clear_to_color(target, 0xFFFF);
        // (tx, ty) is where source pixel (0, 0) would land, not the rectangle's corner. In
        // "tripled part" the rectangle starts at (2, 1), so its first block is at 1 + 2 * 3 = 7
        // and 2 + 1 * 3 = 5.
        enlarge16(source, c.x, c.y, c.w, c.h, target, c.tx, c.ty, c.k);
        int wrong = 0;
        for (int ty = 0; ty < target->h; ++ty)
            for (int tx = 0; tx < target->w; ++tx) {
                // Division rounds towards zero, so a target pixel just left of or above the start
                // also gives 0; the tx and ty comparisons below keep it out.
                const int sx = (tx - c.tx) / c.k, sy = (ty - c.ty) / c.k;
                // Only whole blocks of the clipped rectangle are drawn.
                const bool inside = tx >= c.tx && ty >= c.ty && sx >= std::max(c.x, 0) &&
                                    sy >= std::max(c.y, 0) && sx < std::min(c.x + c.w, 7) &&
                                    sy < std::min(c.y + c.h, 5) &&
                                    c.tx + (sx + 1) * c.k <= target->w &&
                                    c.ty + (sy + 1) * c.k <= target->h;
                // With k = 4 from column 5, five blocks end at column 24 of 26. Column 25 has no
                // room for a whole block and must keep 0xFFFF.
                const int expected = inside ? sy * 7 + sx + 1 : 0xFFFF;
                wrong += getpixel(target, tx, ty) != expected;
            }
        EXPECT_EQ(wrong, 0) << c.name;
        destroy_bitmap(source);
        destroy_bitmap(target);
    }
}

}  // namespace
