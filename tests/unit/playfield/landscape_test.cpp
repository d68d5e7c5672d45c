/*
 * Checks the cell grid and its list of wall boxes against numbers worked out by hand: how a
 * picture's size sets the map, how pixels become cells, which cells a box marks, and what is
 * counted, collided with and drawn. The tests build their own grids, so no state passes between
 * them. Boxes given to addBox come from new and are not deleted here, since the grid holds them in
 * its list from then on. Boxes that play the balls stay owned by the test.
 */
#include "playfield/landscape.h"

#include <gtest/gtest.h>

#include "grid_text.h"

namespace {

// free counts the empty cells inside the border. width and height are pixels up to the near edge
// of the right and bottom border, not the whole map: 52 columns give 51 * 12 = 612.
struct GridCase {
    const char* name;
    int pictureWidth, pictureHeight;
    int columns, rows, free, width, height;
    // Compared in list order: top, left, right, bottom. Top and left overlap in the corner cell,
    // the right column starts below the top row, and the bottom row fits between the two sides.
    std::vector<Rect> border;
};

// Only whole cells of the picture count, plus one border cell on each side. For 533 by 400 that is
// 533 / 12 = 44 with 5 pixels left over, so 46 columns, 33 + 2 = 35 rows and 44 * 33 = 1452 free
// cells.
const GridCase kGrids[] = {
    {"600 by 400", 600, 400, 52, 35, 1650, 612, 408,
     {{0, 0, 624, 12}, {0, 0, 12, 420}, {612, 12, 624, 420}, {12, 408, 612, 420}}},
    {"533 by 400 drops 5 columns", 533, 400, 46, 35, 1452, 540, 408,
     {{0, 0, 552, 12}, {0, 0, 12, 420}, {540, 12, 552, 420}, {12, 408, 540, 420}}},
    {"60 by 60", 60, 60, 7, 7, 25, 72, 72,
     {{0, 0, 84, 12}, {0, 0, 12, 84}, {72, 12, 84, 84}, {12, 72, 72, 84}}},
    {"smaller than a cell: all border, one box", 11, 5, 2, 2, 0, 12, 12, {{0, 0, 24, 24}}},
};

TEST(Landscape, BuildsTheBorderRingAsFourBoxes) {
    for (const auto& c : kGrids) {
        Bitmap picture(c.pictureWidth, c.pictureHeight);
        Landscape grid(kCell, &picture);
        EXPECT_EQ(grid.getMapWidth(), c.columns) << c.name;
        EXPECT_EQ(grid.getMapHeight(), c.rows) << c.name;
        EXPECT_EQ(grid.countFreeBoxes(), c.free) << c.name;
        EXPECT_EQ(grid.getFreeBoxes(), c.free) << c.name;
        EXPECT_EQ(grid.getWidth(), c.width) << c.name;
        EXPECT_EQ(grid.getHeight(), c.height) << c.name;
        EXPECT_EQ(grid.percentFilled(), 0) << c.name;
        EXPECT_EQ(boxList(grid), c.border) << c.name;
    }
}

// Null means an empty cell as well as a place outside the map, so a caller that must tell them
// apart has to check the range itself.
TEST(Landscape, MapAnswersNullOutsideAndWallOnTheBorder) {
    Bitmap picture(600, 400);
    Landscape grid(kCell, &picture);
    EXPECT_EQ(grid.getMap(-1, 0), nullptr);
    EXPECT_EQ(grid.getMap(52, 0), nullptr);
    EXPECT_EQ(grid.getMap(0, 35), nullptr);
    EXPECT_NE(grid.getMap(0, 0), nullptr);
    EXPECT_NE(grid.getMap(51, 34), nullptr);
    EXPECT_EQ(grid.getMap(1, 1), nullptr);
}

struct PointCase {
    int x, y;
    bool onMap;
};

// The limits are tested on pixels, not on cells: -11 / 12 truncates to cell 0, yet x = -11 has to
// be off the map.
TEST(Landscape, OnMapIncludesTheLeftAndTopBorderOnly) {
    const PointCase cases[] = {{611, 12, true},  {612, 12, false}, {0, 0, true},
                               {-1, 20, false},  {20, -1, false},  {20, 407, true},
                               {20, 408, false}, {-11, 20, false}};
    Bitmap picture(600, 400);
    Landscape grid(kCell, &picture);
    for (const auto& c : cases)
        EXPECT_EQ(grid.onMap(c.x, c.y), c.onMap) << c.x << ", " << c.y;
}

// A cell's coordinate is its index times 12, so 131 gives cell 10 and pixel 120. Negative pixels
// from -11 up also land in cell 0, which makes the result no test of being inside.
TEST(Landscape, ConversionsTruncateTowardZero) {
    Bitmap picture(600, 400);
    Landscape grid(kCell, &picture);
    EXPECT_EQ(grid.getMapX(-5), 0);
    EXPECT_EQ(grid.getCoordX(-5), 0);
    EXPECT_EQ(grid.getCoordX(131), 120);
    EXPECT_EQ(grid.getMapY(131), 10);
    EXPECT_EQ(grid.getCoordY(12), 12);
    EXPECT_EQ(grid.getSize(), 12);
}

// Marked cells run from x1 / 12 up to but not including x2 / 12, and likewise for rows. Here that
// is column 10 alone (121 / 12 = 10, 132 / 12 = 11) and rows 0 to 33, the top border cell
// included.
TEST(Landscape, AddBoxLeavesTheCellsOfTheRightAndBottomEdgesUnmarked) {
    Bitmap picture(600, 400);
    Landscape grid(kCell, &picture);
    Box* wall = new Box(121, 11, 132, 408, nullptr);
    grid.addBox(wall);
    for (int row = 0; row <= 33; ++row) EXPECT_EQ(grid.getMap(10, row), wall) << row;
    EXPECT_NE(grid.getMap(10, 34), wall);
    EXPECT_EQ(grid.getMap(11, 5), nullptr);
    EXPECT_EQ(grid.getMap(9, 5), nullptr);

    // Both edges fall in column 10, so the range is empty and the earlier wall keeps its cells.
    Box* sliver = new Box(121, 11, 126, 408, nullptr);
    grid.addBox(sliver);
    EXPECT_EQ(grid.getBoxes().back().get(), sliver) << "appended though it marks nothing";
    EXPECT_EQ(grid.getMap(10, 5), wall);

    // Starts two cells before the map; only the part inside is marked, and it replaces the
    // border's mark at (0, 0).
    Box* outside = new Box(-24, -24, 12, 12, nullptr);
    grid.addBox(outside);
    EXPECT_EQ(grid.getMap(0, 0), outside);
}

// Edges that merely meet count as touching: x = 12 is the left column's right edge, while a box
// starting at 13 is clear of it.
TEST(Landscape, CollideGivesTheFirstTouchingBoxInListOrder) {
    Bitmap picture(600, 400);
    Landscape grid(kCell, &picture);
    const auto& boxes = grid.getBoxes();
    Box corner(5, 5, 15, 15, nullptr);  // touches the top row and the left column
    EXPECT_EQ(grid.collide(&corner), boxes[0].get());
    Box edge(12, 100, 24, 112, nullptr);  // touches the left column at x = 12 only
    EXPECT_EQ(grid.collide(&edge), boxes[1].get());
    Box free(13, 13, 25, 25, nullptr);
    EXPECT_EQ(grid.collide(&free), nullptr);
}

// Column 10 and the nine columns to its left are 10 * 33 = 330 of 1650 cells, exactly 20 per cent.
// One cell kept empty leaves 329, or 19.9, which must not round up.
TEST(Landscape, PercentTruncates) {
    // The wall down column 10 closes off what lies left of it. A walled-in pocket at (1, 1)
    // holding a box of its own stays empty: 1,320 cells are left at 20 per cent, 1,321 at 19.
    struct Case {
        const char* name;
        std::vector<Rect> pockets;
        int free;
        int percent;
    };
    const Case cases[] = {
        {"one pocket", {{14, 14, 22, 22}}, 1321, 19},
        {"no pocket", {}, 1320, 20},
    };
    for (const auto& c : cases) {
        Bitmap picture(600, 400);
        Landscape grid(kCell, &picture);
        std::vector<std::unique_ptr<Box>> owned;
        std::vector<Box*> balls;
        // This ball is right of the wall and keeps columns 11 to 50 open: 40 * 33 = 1320 cells.
        owned.push_back(std::make_unique<Box>(300, 200, 312, 212, nullptr));
        for (const Rect& r : c.pockets) {
            owned.push_back(std::make_unique<Box>(r[0], r[1], r[2], r[3], nullptr));
            // Walls at (2, 1) and (1, 2) close off cell (1, 1) together with the border; the box
            // from 14 to 22 lies wholly inside that cell.
            addWalls(grid, {"", "..#", ".#"});
        }
        for (const auto& b : owned) balls.push_back(b.get());
        if (!c.pockets.empty()) grid.renegotiate(balls);
        grid.addBox(new Box(121, 11, 132, 408, nullptr));
        grid.renegotiate(balls);
        EXPECT_EQ(grid.getFreeBoxes(), c.free) << c.name;
        EXPECT_EQ(grid.percentFilled(), c.percent) << c.name;
    }
}

TEST(Landscape, DrawsEmptyTilesInTheirColoursAndWallsFromThePicture) {
    Bitmap picture(600, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) putpixel(picture.getBitmap(), x, y, (x * 7 + y) & 0xFFFF);
    Landscape grid(kCell, &picture);
    addWalls(grid, {"", "", "", "", "", "", "", "", "", "", ".....#"});  // cell (5, 10)
    Bitmap target(624, 420);
    // A background the grid does not draw itself, so untouched border pixels can be recognised at
    // the end.
    target.fill(0x0841);
    grid.draw(&target);
    BITMAP* t = target.getBitmap();

    struct Tile {
        int c, r, red, green, blue;
    };
    // Red is c % 50 - r % 20 + 128, green r % 50 + 128, blue (r + c) % 50 + 128. Cell (50, 33)
    // wraps: 0 - 13 + 128 = 115, 161, and 83 % 50 + 128 = 161.
    const Tile tiles[] = {{25, 3, 150, 131, 156}, {1, 19, 110, 147, 148}, {50, 33, 115, 161, 161}};
    for (const auto& tile : tiles) {
        const int x = tile.c * kCell, y = tile.r * kCell;
        EXPECT_EQ(getpixel(t, x + 5, y + 5), Bitmap::makeColor(tile.red, tile.green, tile.blue))
            << tile.c << ", " << tile.r;
        EXPECT_EQ(getpixel(t, x, y + 5), Bitmap::makeColor(128, 128, 128)) << "outline";
    }
    // The extra pixel row and column of a tile lie under its right and lower neighbours.
    EXPECT_EQ(getpixel(t, 26 * kCell + 5, 3 * kCell + 5), Bitmap::makeColor(151, 131, 157));
    // x = 612 is the first pixel of border column 51, which draws nothing over it.
    EXPECT_EQ(getpixel(t, 50 * kCell + 12, 33 * kCell + 5), Bitmap::makeColor(128, 128, 128))
        << "beside the border the outline stays";
    // Picture pixel (px, py) shows at (px + 12, py + 12) in a filled cell.
    for (int y = 120; y < 132; y += 5)
        for (int x = 60; x < 72; x += 5)
            EXPECT_EQ(getpixel(t, x, y), getpixel(picture.getBitmap(), x - 12, y - 12));
    EXPECT_EQ(getpixel(t, 5, 5), 0x0841) << "the border is not drawn";
    EXPECT_EQ(getpixel(t, 615, 415), 0x0841);
}

}  // namespace
