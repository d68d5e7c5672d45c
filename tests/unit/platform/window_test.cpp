/*
 * Checks how the 640 by 480 frame reaches the window: the choice of scale and origin, the mapping
 * of points both ways, the enlarging of pixels and the pointer on top. The larger tests put memory
 * bitmaps in the library's screen, set a layout, draw on screenFrame() and compare the bitmap with
 * a pattern pixel by pixel. Screen, layout and frame are global, so those tests call
 * endPresentation() before they destroy the bitmaps it worked with.
 */
#include "platform/window.h"

#include <allegro/internal/aintern.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FitCase {
    int desktopW, desktopH;
    int scale;
};

TEST(Presenter, FittingScaleLeavesRoomForPanelsAndStopsAtFour) {
    // At scale 2 the frame needs 960 lines: a desktop of 1024 leaves 64 for the panels and gets
    // it, one of 1000 leaves 40 and falls back to 1. The largest desktop would hold a scale of 9
    // but stops at 4, and sizes of zero or less still give 1.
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
    EXPECT_EQ(largestScaleIn(640, 480, 1920, 1080), 2);
    // No room is kept for panels here: 1440 / 480 is exactly 3 and is taken, where fittingScale
    // gives 2 for a desktop of 1440 lines.
    EXPECT_EQ(largestScaleIn(640, 480, 1920, 1440), 3);
    EXPECT_EQ(largestScaleIn(640, 480, 100, 100), 1);
}

TEST(Presenter, WindowPointsMapToTheFramePixelUnderThem) {
    setFrameLayout({3, 10, 4}, 640, 480);
    // With origin 10 and scale 3, window columns 10 to 12 show frame column 0 and 13 to 15 show
    // column 1.
    EXPECT_EQ(framePointX(10), 0);
    EXPECT_EQ(framePointX(12), 0);
    EXPECT_EQ(framePointX(13), 1);
    // Window column 1929 is the last one of the frame's last column: 1919 / 3 rounds down to 639.
    EXPECT_EQ(framePointX(10 + 3 * 639 + 2), 639);
    EXPECT_EQ(framePointY(4 + 3 * 100), 100);
    // The way back gives the first pixel of the block, 10 + 3 * 5 = 25, so a frame point sent to
    // the window and back stays the same.
    EXPECT_EQ(windowPointX(5), 25);
    EXPECT_EQ(windowPointY(5), 19);
    EXPECT_EQ(framePointX(windowPointX(321)), 321);
    EXPECT_EQ(screenFrame().getWidth(), 640) << "the screens draw on the 640 by 480 frame";
    setFrameLayout({1, 0, 0}, 640, 480);
    EXPECT_EQ(framePointX(123), 123);
    EXPECT_EQ(framePointY(456), 456);
    endPresentation();
}

TEST(Presenter, CentredLayoutIsTheLargestScaleInTheMiddle) {
    struct Case {
        int screenW, screenH;
        FrameLayout layout;
    };
    // The origin is half the space left over: 1920 - 2 * 640 = 640 gives 320, and 1080 - 2 * 480 =
    // 120 gives 60. A screen of 600 by 400 would make it negative, and 0 is expected instead.
    const Case cases[] = {
        {1920, 1080, {2, 320, 60}},
        {1024, 768, {1, 192, 144}},
        {640, 480, {1, 0, 0}},
        {2560, 1440, {3, 320, 0}},
        {3840, 2160, {4, 640, 120}},
        {600, 400, {1, 0, 0}},  // a screen smaller than the frame: its corner at the top left
    };
    for (const Case& c : cases) {
        const FrameLayout got = centredLayout(640, 480, c.screenW, c.screenH);
        EXPECT_EQ(got.scale, c.layout.scale) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(got.originX, c.layout.originX) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(got.originY, c.layout.originY) << c.screenW << "x" << c.screenH;
    }
}

// A source whose every pixel differs from its neighbours.
BITMAP* numbered(int w, int h) {
    // Values run from 1 to w * h, here 35, so no source pixel looks like the target's 0xFFFF
    // background. The caller destroys the bitmap.
    BITMAP* bmp = create_bitmap_ex(16, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) putpixel(bmp, x, y, y * w + x + 1);
    return bmp;
}

struct EnlargeCase {
    const char* name;
    int x, y, w, h;  // source rectangle
    // The target point is where source pixel (0, 0) would land, not the corner of the rectangle:
    // the tripled part begins at source column 2, so its first target column is 1 + 2 * 3 = 7.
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
        enlarge16(source, c.x, c.y, c.w, c.h, target, c.tx, c.ty, c.k);
        int wrong = 0;
        for (int ty = 0; ty < target->h; ++ty)
            for (int tx = 0; tx < target->w; ++tx) {
                // Division rounds toward zero, so a column just left of the origin also gives
                // source column 0; the comparisons with the origin keep it out. In the quadrupled
                // case source column 4 fills target columns 21 to 24, and column 25 stays
                // background since a further block would not fit.
                const int sx = (tx - c.tx) / c.k, sy = (ty - c.ty) / c.k;
                // Only whole blocks of the clipped rectangle are drawn.
                const bool inside = tx >= c.tx && ty >= c.ty && sx >= std::max(c.x, 0) &&
                                    sy >= std::max(c.y, 0) && sx < std::min(c.x + c.w, 7) &&
                                    sy < std::min(c.y + c.h, 5) &&
                                    c.tx + (sx + 1) * c.k <= target->w &&
                                    c.ty + (sy + 1) * c.k <= target->h;
                const int expected = inside ? sy * 7 + sx + 1 : 0xFFFF;
                wrong += getpixel(target, tx, ty) != expected;
            }
        EXPECT_EQ(wrong, 0) << c.name;
        destroy_bitmap(source);
        destroy_bitmap(target);
    }
}

// The colour of frame pixel (x, y) in the switch test: every pixel its own.
int patternAt(int x, int y) { return (y * 640 + x) % 0xFFFE + 1; }

// Pixels of a screen that are not what a frame of the pattern shows at layout, black
// around it; (changedX, changedY) holds changedColour instead.
int wrongPixels(BITMAP* shown, const FrameLayout& layout, int changedX, int changedY,
                int changedColour) {
    // A changed point of (-1, -1) matches nothing inside the frame, so the plain pattern is
    // expected.
    int wrong = 0;
    for (int y = 0; y < shown->h; ++y)
        for (int x = 0; x < shown->w; ++x) {
            const int fx = (x - layout.originX) / layout.scale;
            const int fy = (y - layout.originY) / layout.scale;
            const bool inFrame = x >= layout.originX && y >= layout.originY && fx < 640 &&
                                 fy < 480;
            // Black is 0, which patternAt cannot give: its values run from 1 to 0xFFFE. That
            // leaves 0xFFFF free to mark a change.
            int expected = 0;
            if (inFrame)
                expected = fx == changedX && fy == changedY ? changedColour : patternAt(fx, fy);
            wrong += getpixel(shown, x, y) != expected;
        }
    return wrong;
}

// The library's screen is made anew on each switch; here memory bitmaps stand in.
TEST(Presenter, ASwitchOfScreensKeepsTheFrameAndTheSurface) {
    constexpr int kChanged = 0xFFFF;
    BITMAP* window = create_bitmap_ex(16, 640, 480);
    BITMAP* full = create_bitmap_ex(16, 1920, 1080);
    BITMAP* windowAgain = create_bitmap_ex(16, 640, 480);
    // Both new screens start in a colour the pattern lacks, so a pixel that the switch leaves
    // undrawn, in the border too, counts as wrong.
    clear_to_color(full, kChanged);
    clear_to_color(windowAgain, kChanged);
    screen = window;
    setFrameLayout({1, 0, 0}, 640, 480);
    Bitmap& surface = screenFrame();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) putpixel(surface.getBitmap(), x, y, patternAt(x, y));

    // The order matters: the frame is held while the old screen is still set, then the screen is
    // exchanged, then resumeFrame shows the frame on the new one. The check that follows has no
    // present() before it.
    holdFrame();
    screen = full;
    const FrameLayout centred = centredLayout(640, 480, 1920, 1080);
    resumeFrame(centred);
    EXPECT_EQ(&screenFrame(), &surface) << "screens keep drawing on the surface they hold";
    EXPECT_EQ(wrongPixels(full, centred, -1, -1, 0), 0) << "full screen";
    EXPECT_EQ(framePointX(320 + 2 * 100 + 1), 100);
    EXPECT_EQ(framePointY(60 + 2 * 50), 50);
    // Drawn through the reference taken before the switch, as a screen that kept it would do.
    putpixel(surface.getBitmap(), 7, 9, kChanged);
    present();
    EXPECT_EQ(wrongPixels(full, centred, 7, 9, kChanged), 0) << "a change drawn in full screen";

    holdFrame();
    screen = windowAgain;
    resumeFrame({1, 0, 0});
    EXPECT_NE(surface.getBitmap(), windowAgain) << "the screens draw on the frame at scale 1 too";
    // The pixel changed in full screen must come along, so it is expected here again.
    EXPECT_EQ(wrongPixels(windowAgain, {1, 0, 0}, 7, 9, kChanged), 0) << "the window again";

    endPresentation();
    // Cleared first, so that the global does not point at a destroyed bitmap.
    screen = nullptr;
    destroy_bitmap(window);
    destroy_bitmap(full);
    destroy_bitmap(windowAgain);
}

// The library's pointer globals a test sets, put back as they were when it ends.
struct PointerGlobals {
    // The members copy the globals when the object is made, so it has to be declared before the
    // test sets them. The destructor puts them back however the test is left.
    BITMAP* const sprite = mouse_sprite;
    const int on = _mouse_on, x = mouse_x, y = mouse_y;
    const int focusX = mouse_x_focus, focusY = mouse_y_focus;
    ~PointerGlobals() {
        mouse_sprite = sprite;
        _mouse_on = on;
        mouse_x = x;
        mouse_y = y;
        mouse_x_focus = focusX;
        mouse_y_focus = focusY;
    }
};

// At scale 1 the game draws the pointer where the library drew its own: the picture's
// focus pixel on the system pointer, masked; a move puts back what it covered.
TEST(Presenter, ThePointerIsDrawnOverTheFrameAndTakenAwayWhenItMoves) {
    constexpr int kMask = 0xF81F, kArrow = 0x07E0, kBackground = 0x1234;
    BITMAP* window = create_bitmap_ex(16, 640, 480);
    BITMAP* arrow = create_bitmap_ex(16, 4, 3);
    clear_to_color(arrow, kArrow);
    putpixel(arrow, 0, 0, kMask);  // see-through corner
    screen = window;
    const PointerGlobals kept;
    mouse_sprite = arrow;
    // With focus (1, 1) and the pointer at (101, 51), the picture's corner lies at (100, 50), and
    // its 4 by 3 pixels cover columns 100 to 103 and rows 50 to 52.
    mouse_x_focus = 1;
    mouse_y_focus = 1;
    _mouse_on = TRUE;
    mouse_x = 101;
    mouse_y = 51;

    setFrameLayout({1, 0, 0}, 640, 480);
    screenFrame().fill(kBackground);
    showPointer(true);
    present();
    EXPECT_EQ(getpixel(window, 100, 50), kBackground) << "the see-through corner";
    EXPECT_EQ(getpixel(window, 101, 50), kArrow);
    EXPECT_EQ(getpixel(window, 103, 52), kArrow);
    EXPECT_EQ(getpixel(window, 104, 52), kBackground);
    EXPECT_EQ(getpixel(screenFrame().getBitmap(), 101, 50), kBackground)
        << "the frame itself never holds the pointer";

    mouse_x = 301;
    // Only the pointer is brought up to date: its old place gets the frame's pixels back and the
    // picture appears 200 columns to the right.
    presentPointer();
    EXPECT_EQ(getpixel(window, 101, 50), kBackground) << "the old place is put back";
    EXPECT_EQ(getpixel(window, 301, 50), kArrow) << "without a new frame";
    // Hiding shows at once, with no present() in between.
    showPointer(false);
    EXPECT_EQ(getpixel(window, 301, 50), kBackground) << "hidden";

    endPresentation();
    screen = nullptr;
    destroy_bitmap(window);
    destroy_bitmap(arrow);
}

// Every layout the window can take, the pointer across the frame's corner where blocks
// and the black border meet (origins that are no multiple of the scale among them): the
// window shows the frame, the pointer and nothing else, and the pointer leaves no trace.
TEST(Presenter, ThePointerAcrossTheFramesEdgeLeavesNoTraceAtAnyLayout) {
    constexpr int kArrow = 0x07E0;
    struct Case {
        int screenW, screenH;
        FrameLayout layout;
    };
    // In the last case the frame takes 1920 by 1440, which leaves a border of 5 on each side, and
    // 5 is no multiple of 3.
    const Case cases[] = {
        {640, 480, {1, 0, 0}},
        {1280, 960, {2, 0, 0}},
        {1920, 1080, {2, 320, 60}},
        {1930, 1450, {3, 5, 5}},
    };
    BITMAP* arrow = create_bitmap_ex(16, 5, 4);
    clear_to_color(arrow, kArrow);
    const PointerGlobals kept;
    mouse_sprite = arrow;
    // With the focus at the picture's corner, the pointer's position is its top left pixel; the
    // sums below rely on that.
    mouse_x_focus = 0;
    mouse_y_focus = 0;
    _mouse_on = TRUE;
    for (const Case& c : cases) {
        BITMAP* window = create_bitmap_ex(16, c.screenW, c.screenH);
        clear_to_color(window, 0x4321);  // what a new screen may hold
        screen = window;
        setFrameLayout(c.layout, 640, 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) putpixel(screenFrame().getBitmap(), x, y, patternAt(x, y));
        // The pointer is hidden so that the first comparison sees the frame and its border alone.
        showPointer(false);
        present();
        EXPECT_EQ(wrongPixels(window, c.layout, -1, -1, 0), 0) << c.screenW << " first frame";

        const int k = c.layout.scale;
        // Half a block above and left of the frame's corner.
        mouse_x = c.layout.originX - 2 * k - 1;
        // At scale 3 with origin 5 this gives -2, so there the picture also begins outside the
        // window and must be cut.
        mouse_y = c.layout.originY - 2 * k - 1;
        showPointer(true);
        // The picture covers 5 * k by 4 * k window pixels; this is the last of them, which lies
        // inside the frame at each of the layouts.
        const int farX = mouse_x + 5 * k - 1, farY = mouse_y + 4 * k - 1;
        EXPECT_EQ(getpixel(window, farX, farY), kArrow)
            << c.screenW << " the pointer's far corner, over the frame";
        int wrongOutside = 0;
        for (int y = 0; y < c.screenH; ++y)
            for (int x = 0; x < c.screenW; ++x) {
                const bool underPointer = x >= mouse_x && x < mouse_x + 5 * k && y >= mouse_y &&
                                          y < mouse_y + 4 * k;
                // The arrow hides what is here, so only its surroundings are compared: pattern
                // inside the frame, black outside.
                if (underPointer) continue;
                const int fx = (x - c.layout.originX) / k, fy = (y - c.layout.originY) / k;
                const bool inFrame = x >= c.layout.originX && y >= c.layout.originY && fx < 640 &&
                                     fy < 480;
                wrongOutside += getpixel(window, x, y) != (inFrame ? patternAt(fx, fy) : 0);
            }
        EXPECT_EQ(wrongOutside, 0) << c.screenW << " beside the pointer";

        // A change under the pointer, then the pointer gone.
        putpixel(screenFrame().getBitmap(), 0, 0, 0xFFFF);
        present();
        EXPECT_EQ(getpixel(window, farX, farY), kArrow) << c.screenW << " the pointer stays over a change";
        // The pointer moves well into the frame and is then hidden, so two places have to be put
        // back. The one at the corner must show the colour drawn while the pointer covered it, not
        // the one from before.
        mouse_x = c.layout.originX + 100 * k;
        mouse_y = c.layout.originY + 100 * k;
        presentPointer();
        showPointer(false);
        EXPECT_EQ(wrongPixels(window, c.layout, 0, 0, 0xFFFF), 0) << c.screenW << " no trace";
        // Ends before this round's window is destroyed; the next round sets its own screen and
        // layout.
        endPresentation();
        destroy_bitmap(window);
    }
    screen = nullptr;
    destroy_bitmap(arrow);
}

}  // namespace
