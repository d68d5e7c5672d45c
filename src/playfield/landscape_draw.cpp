// Drawing the grid. An empty cell is a tile one pixel larger than the cell on the right
// and at the bottom, but cells are drawn in scan order and each covers its whole own
// square, so within its square a cell shows only itself: the tile's top row and left
// column in grey and its colour elsewhere, or its block of the picture. That lets the
// interior stay drawn in a bitmap of its own, where a cell changes only when it fills.
// What the tiles of the last column and row spill onto the border ring is drawn afresh.
#include "playfield/landscape.h"

namespace {

int tileColor(int col, int row) {
    return Bitmap::makeColor(col % 50 - row % 20 + 128, row % 50 + 128, (row + col) % 50 + 128);
}

int outlineColor() { return Bitmap::makeColor(kTileOutlineRgb); }

// Calls draw(first, end) for every longest run first..end of indices from 1 to last on
// which wanted holds, so that neighbours are drawn with one call.
template <typename Wanted, typename Draw>
void forEachRun(int last, Wanted wanted, Draw draw) {
    for (int i = 1; i <= last; ++i) {
        if (!wanted(i)) continue;
        int end = i;
        while (end < last && wanted(end + 1)) ++end;
        draw(i, end);
        i = end;
    }
}

}  // namespace

void Landscape::draw(Bitmap* target) {
    if (mapWidth <= 2 || mapHeight <= 2) return;  // no interior cell
    if (!drawn) paintTiles();
    if (boxesAdded != boxesAddedWhenDrawn) revealFilled();
    boxesAddedWhenDrawn = boxesAdded;
    drawn->Blit(size, size, target);
    drawBorderOutlines(target);
}

void Landscape::paintTiles() {
    const int cols = mapWidth - 2;
    const int rows = mapHeight - 2;
    const int width = cols * size;
    drawn = std::make_unique<Bitmap>(width, rows * size);
    shownFilled.assign(static_cast<size_t>(cols) * rows, 0);
    const int grey = outlineColor();

    // Below its grey top row, every pixel row of a cell row is the same: so paint one
    // and copy it down.
    for (int row = 1; row <= rows; ++row) {
        const int y = (row - 1) * size;
        drawn->rectangleFill(0, y, width - 1, y, grey);
        if (size < 2) continue;
        drawn->rectangleFill(0, y + 1, width - 1, y + 1, grey);
        for (int col = 1; col <= cols; ++col) {
            const int x = (col - 1) * size;
            drawn->rectangleFill(x + 1, y + 1, x + size - 1, y + 1, tileColor(col, row));
        }
        Bitmap line(*drawn, 0, y + 1, width, 1);
        for (int copy = y + 2; copy < y + size; ++copy) line.Blit(0, copy, drawn.get());
    }
}

void Landscape::revealFilled() {
    const int cols = mapWidth - 2;
    for (int row = 1; row <= mapHeight - 2; ++row) {
        const size_t rowStart = static_cast<size_t>(row - 1) * cols;
        auto newlyFilled = [&](int col) {
            return map[row * mapWidth + col] && !shownFilled[rowStart + col - 1];
        };
        forEachRun(cols, newlyFilled, [&](int first, int end) {
            const int x = (first - 1) * size;
            const int y = (row - 1) * size;
            Bitmap block(*picture, x, y, (end - first + 1) * size, size);
            block.Blit(x, y, drawn.get());
            for (int col = first; col <= end; ++col) shownFilled[rowStart + col - 1] = 1;
        });
    }
}

void Landscape::drawBorderOutlines(Bitmap* target) const {
    // The right and bottom edges of a tile in the last interior column or row lie on
    // the border ring, which draws nothing over them.
    const int grey = outlineColor();
    const int lastCol = mapWidth - 2;
    const int lastRow = mapHeight - 2;
    const int x = (lastCol + 1) * size;
    forEachRun(lastRow, [&](int row) { return !map[row * mapWidth + lastCol]; },
               [&](int first, int end) {
                   target->rectangleFill(x, first * size, x, (end + 1) * size, grey);
               });
    const int y = (lastRow + 1) * size;
    forEachRun(lastCol, [&](int col) { return !map[lastRow * mapWidth + col]; },
               [&](int first, int end) {
                   target->rectangleFill(first * size, y, (end + 1) * size, y, grey);
               });
}
