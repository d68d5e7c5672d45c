#pragma once

#include <memory>
#include <vector>

#include "draw/bitmap.h"
#include "playfield/box.h"

// The grid of square cells over one level's playfield: which cells are wall, the wall
// rectangles the balls bounce off, pixel and cell conversions, the filled share, the
// closing of areas without balls, and the drawing of empty tiles and revealed picture.
// Cell (c, r) covers playfield pixels c * size <= x < (c + 1) * size and likewise in y.
// The outer ring of cells is wall from the start; interior cell (c, r) shows the
// picture block at ((c - 1) * size, (r - 1) * size).
class Landscape {
public:
    // size: cell edge in pixels (> 0). picture: borrowed; must outlive the grid.
    Landscape(int size, Bitmap* picture);
    Landscape(const Landscape&) = delete;
    Landscape& operator=(const Landscape&) = delete;
    ~Landscape();

    // The box a cell points at; null when the cell is empty or outside the grid. Valid
    // only until the next closing.
    Box* getMap(int col, int row) const;
    // True where a click may start a wall: inside the grid but not in the right or
    // bottom border.
    bool onMap(int x, int y) const;
    int getMapX(int x) const { return x / size; }
    int getMapY(int y) const { return y / size; }
    int getCoordX(int x) const { return x / size * size; }
    int getCoordY(int y) const { return y / size * size; }
    int getSize() const { return size; }
    // Pixel x of the right border column and pixel y of the bottom border row.
    int getWidth() const { return (mapWidth - 1) * size; }
    int getHeight() const { return (mapHeight - 1) * size; }
    int getMapWidth() const { return mapWidth; }
    int getMapHeight() const { return mapHeight; }
    int countFreeBoxes() const;
    // Empty cells after the latest closing.
    int getFreeBoxes() const { return freeBoxes; }
    // Empty cells of the new grid, before any wall.
    int getStartFreeBoxes() const { return startFreeBoxes; }
    // Whole percentage of the initially empty cells now filled, 0 to 100; 0 for a grid
    // that had no empty cell to begin with.
    int percentFilled() const;

    // Takes ownership of box, marks as wall the cells from its top-left cell up to but
    // not including the cells of its right and bottom edges, and appends it.
    void addBox(Box* box);
    // The first wall box, in list order, that touches box; null when none does.
    Box* collide(Box* box) const;
    // Wall rectangles in list order.
    const std::vector<std::unique_ptr<Box>>& getBoxes() const { return boxes; }
    // Empty tiles with a grey outline; picture blocks over interior wall cells. Draws the
    // same pixels as drawing every cell in scan order, clipped to target, and leaves the
    // rest of target alone. The interior is kept drawn between calls, so the picture's
    // block of a cell is read once, when the cell is first drawn filled.
    void draw(Bitmap* target);
    // Replaces every wall box by rectangles grown from the map in scan order.
    void rebuildMap();
    // Fills every empty area that no ball touches, recounts the empty cells and
    // rebuilds the wall rectangles. balls: a list of pointers, plain or owning, to the
    // balls' boxes; they are read, never changed.
    template <class BallList>
    void renegotiate(const BallList& balls) {
        startClosing();
        for (const auto& ball : balls) freeBoxes += keepAreaOf(*ball);
        finishClosing();
    }

    // One box per cell, (c * size, r * size) to ((c + 1) * size, (r + 1) * size).
    using CellList = std::vector<std::unique_ptr<Box>>;
    // What a cell's scratch value says. The values are shared out between the phases
    // that use the scratch; each phase reads only the states it names.
    static constexpr int kEmpty = 0;  // an empty cell; for the flood, one not yet taken
    static constexpr int kWall = 1;   // a wall cell, or one about to become wall
    static constexpr int kTaken = 1;  // flood: a cell it took; walls read the same
    static constexpr int kInRectangle = 2;  // rebuild: a wall cell a rectangle covers
    static constexpr int kUnreached = 2;    // closing: an empty cell no ball reached yet

    // The area of empty cells connected to (col, row) through cell edges, in the order of
    // a depth-first flood trying left, right, up, down. scratch holds one value per cell
    // at [row * getMapWidth() + col]: kEmpty for an empty cell not yet taken; the flood
    // sets the cells it takes to kTaken.
    // The closing uses a faster flood of its own, so these serve the tests that check
    // it against this one; kept as part of the class's published interface.
    CellList getMapList(std::vector<int>& scratch, int col, int row) const;
    void getAllBoxes(CellList& list, std::vector<int>& scratch, int col, int row) const;

private:
    int& at(std::vector<int>& scratch, int col, int row) const {
        return scratch[row * mapWidth + col];
    }
    // Sets scratch to kEmpty for every empty cell and kWall for every wall cell.
    void scratchFromMap(std::vector<int>& scratch) const;
    // rebuildMap from scratch values instead of the map: kWall for a cell that is wall or
    // is to become wall, kEmpty for a cell that is empty in the map and stays so.
    void rebuildFromScratch(std::vector<int>& scratch);
    void rebuildBoxes(std::vector<int>& scratch, int col, int row);
    std::unique_ptr<Box> cellBox(int col, int row) const;
    // Sets the scratch value of every cell of the area connected to the given cell, index
    // row * mapWidth + col, through cells whose value is `empty` to `mark` (which differs
    // from `empty`), and returns how many cells it set. With empty kEmpty it takes the
    // same cells as getAllBoxes, in no particular order.
    int floodArea(std::vector<int>& scratch, int cell, int col, int empty, int mark);
    // Floods with `mark` from every cell whose value is `empty` and whose cell box the
    // ball's rectangle touches (Box::collide); returns how many cells it set.
    int floodFromBall(const Box& ball, std::vector<int>& scratch, int empty, int mark);
    // The closing, around the floods from the balls: startClosing marks the cells,
    // keepAreaOf floods from one ball and returns how many cells it keeps empty, and
    // finishClosing fills the cells no flood reached and rebuilds the wall rectangles.
    void startClosing();
    int keepAreaOf(const Box& ball);
    void finishClosing();
    void paintTiles();
    void revealFilled();
    void drawBorderOutlines(Bitmap* target) const;

    std::vector<std::unique_ptr<Box>> boxes;
    Bitmap* picture;
    int size;
    std::vector<Box*> map;  // [row * mapWidth + col], non-owning
    int mapWidth;
    int mapHeight;
    int startFreeBoxes;
    int freeBoxes;
    // The interior as drawn so far, cell (1, 1) at (0, 0); made by the first draw.
    std::unique_ptr<Bitmap> drawn;
    // Per interior cell, [(row - 1) * (mapWidth - 2) + col - 1]: drawn shows its picture.
    std::vector<char> shownFilled;
    // Calls of addBox so far, and as of the last draw: cells fill only through addBox.
    long boxesAdded = 0;
    long boxesAddedWhenDrawn = -1;
    // Working memory of the closing and the rebuild, sized with the grid so that neither
    // allocates any.
    std::vector<int> cellScratch;
    struct FloodCell {
        int index;  // row * mapWidth + col
        int col;
    };
    std::vector<FloodCell> floodStack;
    // How many boxes at the head of boxes the last rebuild made, and those boxes while the
    // next rebuild reuses them; empty between rebuilds.
    size_t rebuiltBoxes = 0;
    std::vector<std::unique_ptr<Box>> spareBoxes;
};
