/*
 * Checks what renegotiate() does to the grid once walls are added: each area of empty cells that
 * no ball rectangle touches is filled, and the wall boxes are rebuilt as merged rectangles. Small
 * grids are written as text, turned into a Landscape by pictureFor() and addWalls(), and read back
 * with gridText() or boxList(). The walls have to be in the grid before renegotiate() is called,
 * as it works on the cells they occupy. The last case compares the visiting order of getMapList()
 * with a plain recursive flood.
 */
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "grid_text.h"
#include "playfield/landscape.h"

namespace {

// Stand-ins for balls: the closing reads only their rectangles.
struct Balls {
    // renegotiate() is given raw pointers, so owned keeps the boxes alive while list points at
    // them. Each box has its own heap allocation, so the pointers stay good when owned grows.
    explicit Balls(const std::vector<Rect>& rects) {
        for (const Rect& r : rects) {
            owned.push_back(std::make_unique<Box>(r[0], r[1], r[2], r[3], nullptr));
            list.push_back(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<Box>> owned;
    std::vector<Box*> list;
};

TEST(AreaClosing, TwoWallsOnTheFullGrid) {
    // Declared before the grid that is given its address, so it is destroyed after the grid.
    Bitmap picture(600, 400);
    Landscape grid(kCell, &picture);
    Balls balls({{300, 200, 312, 212}});

    // The wall lies in column 10, from x 120 to 132. Columns 1 to 9 close with it, as the ball is
    // at x 300: 10 * 33 = 330 of 1650 cells, so 1320 stay free and 20 percent is filled.
    grid.addBox(new Box(121, 11, 132, 408, nullptr));
    grid.renegotiate(balls.list);
    EXPECT_EQ(grid.getFreeBoxes(), 1320);
    EXPECT_EQ(grid.percentFilled(), 20);
    EXPECT_EQ(boxList(grid), (std::vector<Rect>{{0, 0, 132, 420},
                                                {132, 0, 624, 12},
                                                {612, 12, 624, 420},
                                                {132, 408, 612, 420}}));

    // This wall is row 20, across the 40 columns still open. The ball is above it, so rows 20 to
    // 33 close: 14 * 40 = 560 cells, leaving 760. 890 of 1650 is 53.9 percent, reported as 53.
    grid.addBox(new Box(132, 241, 612, 252, nullptr));
    grid.renegotiate(balls.list);
    EXPECT_EQ(grid.getFreeBoxes(), 760);
    EXPECT_EQ(grid.countFreeBoxes(), 760);
    EXPECT_EQ(grid.percentFilled(), 53);
    EXPECT_EQ(boxList(grid), (std::vector<Rect>{{0, 0, 132, 420},
                                                {132, 0, 624, 12},
                                                {612, 12, 624, 420},
                                                {132, 240, 612, 420}}));
}

TEST(AreaClosing, WithoutBallsEverythingFills) {
    Bitmap picture(600, 400);
    Landscape grid(kCell, &picture);
    grid.renegotiate(std::vector<Box*>{});
    EXPECT_EQ(grid.getFreeBoxes(), 0);
    EXPECT_EQ(grid.percentFilled(), 100);
    // One box covers the whole grid, border included: 52 * 12 by 35 * 12.
    EXPECT_EQ(boxList(grid), (std::vector<Rect>{{0, 0, 624, 420}}));
}

// The pocket at the upper left covers pixels 12 to 36 both ways and has 4 cells; the big area has
// 17. They meet only at the point (36, 36).
const Grid kSevenBySeven = {
    "#######",
    "#..#..#",
    "#..#..#",
    "###...#",
    "#.....#",
    "#.....#",
    "#######",
};

// Balls are given in pixels and the grids in cells of 12, so x 29 lies in column 2. The number in
// free must equal the count of '.' in after.
struct ClosingCase {
    const char* name;
    Grid walls;
    std::vector<Rect> balls;
    Grid after;
    int free;
};

// A ball's edges count as part of it. {30, 30, 36, 36} reaches the point (36, 36) and so keeps
// both areas, while {36, 12, 40, 16} lies in wall column 3 and touches just the pocket's right
// edge. Areas that share only a corner are two areas, because the flood moves left, right, up and
// down but not diagonally.
const ClosingCase kClosings[] = {
    {"seven by seven, ball in the big area",
     kSevenBySeven,
     {{50, 50, 55, 55}},
     {
         "#######",
         "####..#",
         "####..#",
         "###...#",
         "#.....#",
         "#.....#",
         "#######",
     },
     17},
    {"seven by seven, ball in the pocket",
     kSevenBySeven,
     {{29, 29, 35, 35}},
     {
         "#######",
         "#..####",
         "#..####",
         "#######",
         "#######",
         "#######",
         "#######",
     },
     4},
    {"seven by seven, ball on the corner point keeps both",
     kSevenBySeven,
     {{30, 30, 36, 36}},
     kSevenBySeven,
     21},
    {"a ball reaching the pocket only at its right edge keeps it alone",
     kSevenBySeven,
     {{36, 12, 40, 16}},
     {
         "#######",
         "#..####",
         "#..####",
         "#######",
         "#######",
         "#######",
         "#######",
     },
     4},
    {"a ball given with its corners swapped",
     kSevenBySeven,
     {{35, 35, 29, 29}},
     {
         "#######",
         "#..####",
         "#..####",
         "#######",
         "#######",
         "#######",
         "#######",
     },
     4},
    {"a rectangle reaching in from outside the grid",
     kSevenBySeven,
     {{-20, -20, 12, 12}},
     {
         "#######",
         "#..####",
         "#..####",
         "#######",
         "#######",
         "#######",
         "#######",
     },
     4},
    {"corner-connected areas are separate",
     {
         "######",
         "#..###",
         "#..###",
         "###..#",
         "###..#",
         "######",
     },
     {{14, 14, 20, 20}},
     {
         "######",
         "#..###",
         "#..###",
         "######",
         "######",
         "######",
     },
     4},
    {"a ball on the shared corner keeps both areas",
     {
         "######",
         "#..###",
         "#..###",
         "###..#",
         "###..#",
         "######",
     },
     {{30, 30, 36, 36}},
     {
         "######",
         "#..###",
         "#..###",
         "###..#",
         "###..#",
         "######",
     },
     8},
    {"a wall between two balls fills nothing",
     {
         "#######",
         "#..#..#",
         "#..#..#",
         "#..#..#",
         "#######",
     },
     {{14, 14, 20, 20}, {62, 14, 68, 20}},
     {
         "#######",
         "#..#..#",
         "#..#..#",
         "#..#..#",
         "#######",
     },
     12},
    {"every area without a ball fills, in any number",
     {
         "#########",
         "#.#.#.#.#",
         "#.#.#.#.#",
         "#########",
     },
     {{86, 14, 92, 20}},
     {
         "#########",
         "#######.#",
         "#######.#",
         "#########",
     },
     2},
    {"a ball at the tip of one tooth keeps the whole comb",
     {
         "###########",
         "#.#.#.#.#.#",
         "#.#.#.#.#.#",
         "#.........#",
         "###########",
     },
     {{14, 14, 20, 20}},
     {
         "###########",
         "#.#.#.#.#.#",
         "#.#.#.#.#.#",
         "#.........#",
         "###########",
     },
     19},
};

TEST(AreaClosing, FillsEveryAreaThatNoBallTouches) {
    for (const auto& c : kClosings) {
        Bitmap picture = pictureFor(c.walls);
        Landscape grid(kCell, &picture);
        // A Landscape already has its border, which addWalls() passes over, so only the inner
        // walls become new boxes.
        addWalls(grid, c.walls);
        Balls balls(c.balls);
        grid.renegotiate(balls.list);
        EXPECT_EQ(gridText(grid), c.after) << c.name;
        EXPECT_EQ(grid.getFreeBoxes(), c.free) << c.name;
        EXPECT_EQ(grid.countFreeBoxes(), c.free) << c.name;
    }
}

TEST(AreaClosing, RebuildsWallBoxesInScanOrderSharingSeedCells) {
    Bitmap picture = pictureFor(kSevenBySeven);
    Landscape grid(kCell, &picture);
    addWalls(grid, kSevenBySeven);
    Balls balls({{50, 50, 55, 55}});
    grid.renegotiate(balls.list);
    // Boxes come in the order of their first cell, row by row from the top left. The fourth and
    // fifth both begin at cell (0, 3), one running right and one running down, so they overlap
    // there.
    EXPECT_EQ(boxList(grid), (std::vector<Rect>{{0, 0, 48, 36},
                                                {48, 0, 84, 12},
                                                {72, 12, 84, 84},
                                                {0, 36, 36, 48},
                                                {0, 36, 12, 84},
                                                {12, 72, 72, 84}}));
    // Every wall cell lies in a wall box.
    for (int r = 0; r < grid.getMapHeight(); ++r)
        for (int c = 0; c < grid.getMapWidth(); ++c)
            if (Box* wall = grid.getMap(c, r)) {
                // The probe is one pixel smaller on each side, because touching edges count as a
                // collision and a full cell would also meet a neighbour's box. Cell (1, 0) becomes
                // 13 to 23 by 1 to 11.
                Box cell(c * kCell + 1, r * kCell + 1, c * kCell + 11, r * kCell + 11, nullptr);
                EXPECT_TRUE(wall->collide(&cell)) << c << ", " << r;
            }
}

// A wall box whose rectangle stays where it was made, whatever setCoord says.
class PinnedBox : public Box {
public:
    PinnedBox(int x1, int y1, int x2, int y2)
        : Box(x1, y1, x2, y2, nullptr), x1(x1), y1(y1), x2(x2), y2(y2) {}
    int getX1() const override { return x1; }
    int getY1() const override { return y1; }
    int getX2() const override { return x2; }
    int getY2() const override { return y2; }

private:
    int x1, y1, x2, y2;
};

TEST(AreaClosing, RebuildsFromPlainBoxesWhateverKindOfBoxWasAdded) {
    Bitmap picture(600, 400);
    Landscape grid(kCell, &picture);
    Balls balls({{300, 200, 312, 212}});
    // A rebuild that kept this box and only moved its corners would still report 121 to 132, since
    // the overriding getters ignore the change. The expected list is the one that plain walls
    // give.
    grid.addBox(new PinnedBox(121, 11, 132, 408));
    grid.renegotiate(balls.list);
    grid.addBox(new PinnedBox(132, 241, 612, 252));
    grid.renegotiate(balls.list);
    EXPECT_EQ(boxList(grid), (std::vector<Rect>{{0, 0, 132, 420},
                                                {132, 0, 624, 12},
                                                {612, 12, 624, 420},
                                                {132, 240, 612, 420}}));
    // Box has virtual functions, so typeid(*box) gives the type of the object itself and tells a
    // PinnedBox apart.
    for (const auto& box : grid.getBoxes()) EXPECT_EQ(typeid(*box), typeid(Box));
}

// The flood as a plain recursion, to compare the visiting order with.
void recursiveFlood(std::vector<Rect>& order, std::vector<int>& scratch, int width, int height,
                    int col, int row) {
    order.push_back({col * kCell, row * kCell, (col + 1) * kCell, (row + 1) * kCell});
    // Marked before going on, so that no cell is entered twice and the recursion ends. A 0 in
    // scratch is an empty cell not yet visited, a 1 is a wall or a visited cell. The start cell is
    // not checked here and must be empty and inside the grid.
    scratch[row * width + col] = 1;
    // The comparison rests on the order left, right, up, down. Swapping two branches changes the
    // list wherever a cell has both ways open.
    if (col > 0 && scratch[row * width + col - 1] == 0)
        recursiveFlood(order, scratch, width, height, col - 1, row);
    if (col < width - 1 && scratch[row * width + col + 1] == 0)
        recursiveFlood(order, scratch, width, height, col + 1, row);
    if (row > 0 && scratch[(row - 1) * width + col] == 0)
        recursiveFlood(order, scratch, width, height, col, row - 1);
    if (row < height - 1 && scratch[(row + 1) * width + col] == 0)
        recursiveFlood(order, scratch, width, height, col, row + 1);
}

TEST(AreaClosing, FloodVisitsCellsInTheOrderOfTheRecursion) {
    const Grid maze = {
        "###########",
        "#...#.....#",
        "#.#.#.###.#",
        "#.#...#...#",
        "#.#####.#.#",
        "#...#...#.#",
        "###.#.#####",
        "#.....#...#",
        "###########",
    };
    Bitmap picture = pictureFor(maze);
    Landscape grid(kCell, &picture);
    addWalls(grid, maze);
    const int w = grid.getMapWidth(), h = grid.getMapHeight();
    // The three empty cells at the right of row 7 are cut off from the rest, so the start at (9,
    // 7) visits columns 9, 8 and 7 and stops. The other two starts lie in one connected area and
    // walk it from different ends.
    for (const auto& start : std::vector<std::pair<int, int>>{{1, 1}, {9, 7}, {5, 3}}) {
        // Each flood marks cells in its own copy, so neither sees the other's marks.
        std::vector<int> scratch(w * h), reference(w * h);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                scratch[r * w + c] = reference[r * w + c] = grid.getMap(c, r) ? 1 : 0;
        std::vector<Rect> expected;
        recursiveFlood(expected, reference, w, h, start.first, start.second);
        std::vector<Rect> visited;
        for (const auto& cell : grid.getMapList(scratch, start.first, start.second))
            visited.push_back({cell->getX1(), cell->getY1(), cell->getX2(), cell->getY2()});
        EXPECT_EQ(visited, expected) << start.first << ", " << start.second;
        // getMapList() leaves its marks in the caller's scratch, and they must cover the same
        // cells as the recursion's.
        EXPECT_EQ(scratch, reference);
    }
}

}  // namespace
