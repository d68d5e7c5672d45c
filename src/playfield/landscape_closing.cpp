// The closing of areas without balls: the flood that splits the empty cells into areas
// and the filling of every area that no ball touches.
#include "playfield/landscape.h"

#include <algorithm>

namespace {
// Neighbours in the order the flood tries them: left, right, up, down.
constexpr int kNeighbourCol[] = {-1, 1, 0, 0};
constexpr int kNeighbourRow[] = {0, 0, -1, 1};
constexpr int kNeighbourCount = 4;
}  // namespace

std::unique_ptr<Box> Landscape::cellBox(int col, int row) const {
    return std::make_unique<Box>(col * size, row * size, (col + 1) * size, (row + 1) * size,
                                 nullptr);
}

Landscape::CellList Landscape::getMapList(std::vector<int>& scratch, int col, int row) const {
    CellList list;
    getAllBoxes(list, scratch, col, row);
    return list;
}

void Landscape::getAllBoxes(CellList& list, std::vector<int>& scratch, int col, int row) const {
    // A depth-first flood with its own stack, so that no area can overflow the call
    // stack. Each frame remembers which neighbour it tries next; a neighbour is tested
    // only when its turn comes, so cells are visited in the order of the plain recursion.
    struct Frame {
        int col;
        int row;
        int next;
    };
    std::vector<Frame> stack;
    auto visit = [&](int c, int r) {
        list.push_back(cellBox(c, r));
        at(scratch, c, r) = kTaken;
        stack.push_back({c, r, 0});
    };

    visit(col, row);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == kNeighbourCount) {
            stack.pop_back();
            continue;
        }
        const int c = top.col + kNeighbourCol[top.next];
        const int r = top.row + kNeighbourRow[top.next];
        ++top.next;
        if (c >= 0 && c < mapWidth && r >= 0 && r < mapHeight && at(scratch, c, r) == kEmpty)
            visit(c, r);
    }
}

int Landscape::floodArea(std::vector<int>& scratch, int cell, int col, int empty, int mark) {
    // The closing needs only which cells belong together, not the order of the flood
    // above, so this one takes whole runs of a row at a time: far less work per cell.
    // Each run, once taken, leaves at most one seed per run of empty cells touching it
    // above and below, so the stack never holds more than twice the cells of the grid.
    int* const value = scratch.data();
    // Copies the scratch cannot alias, so that the loops keep them in registers.
    const int width = mapWidth;
    const int count = static_cast<int>(scratch.size());
    FloodCell* const stack = floodStack.data();
    int depth = 0;
    auto seedRuns = [&](int first, int last, int firstCol) {
        for (int i = first; i <= last; ++i) {
            if (value[i] != empty) continue;
            stack[depth++] = {i, firstCol + i - first};
            while (i < last && value[i + 1] == empty) ++i;
        }
    };

    int taken = 0;
    stack[depth++] = {cell, col};
    while (depth > 0) {
        const FloodCell seed = stack[--depth];
        if (value[seed.index] != empty) continue;
        int first = seed.index, firstCol = seed.col;
        while (firstCol > 0 && value[first - 1] == empty) {
            --first;
            --firstCol;
        }
        int last = seed.index + 1;
        while (firstCol + (last - first) < width && value[last] == empty) ++last;
        --last;
        for (int i = first; i <= last; ++i) value[i] = mark;
        taken += last - first + 1;
        if (first >= width) seedRuns(first - width, last - width, firstCol);
        if (last + width < count) seedRuns(first + width, last + width, firstCol);
    }
    return taken;
}

int Landscape::floodFromBall(const Box& ball, std::vector<int>& scratch, int empty, int mark) {
    // Box::collide between each cell box and the ball, with the ball's rectangle read
    // once: touching counts.
    const Extent extent = extentOf(ball);
    // Truncated divisions only widen these ranges; the test per cell is exact.
    const int colFirst = std::max(0, extent.left / size - 1);
    const int colLast = std::min(mapWidth - 1, extent.right / size);
    const int rowFirst = std::max(0, extent.top / size - 1);
    const int rowLast = std::min(mapHeight - 1, extent.bottom / size);
    int taken = 0;
    for (int row = rowFirst; row <= rowLast; ++row) {
        for (int col = colFirst; col <= colLast; ++col) {
            const int cell = row * mapWidth + col;
            const Extent cellExtent{col * size, row * size, (col + 1) * size, (row + 1) * size};
            if (scratch[cell] == empty && touches(cellExtent, extent))
                taken += floodArea(scratch, cell, col, empty, mark);
        }
    }
    return taken;
}

// An area is kept empty exactly when a ball touches one of its cells, so flooding from
// the cells the balls touch finds every kept cell, and every empty cell the floods do not
// reach lies in an area without a ball and fills. Empty cells start as unreached, kept
// ones become empty again and everything else wall: what rebuildMap would read from the
// map after the filling.
void Landscape::startClosing() {
    int* const value = cellScratch.data();
    Box* const* const cells = map.data();
    const int count = static_cast<int>(map.size());
    for (int cell = 0; cell < count; ++cell) value[cell] = cells[cell] ? kWall : kUnreached;
    freeBoxes = 0;
}

int Landscape::keepAreaOf(const Box& ball) {
    return floodFromBall(ball, cellScratch, kUnreached, kEmpty);
}

void Landscape::finishClosing() {
    int* const value = cellScratch.data();
    const int count = static_cast<int>(cellScratch.size());
    for (int cell = 0; cell < count; ++cell) value[cell] = value[cell] == kEmpty ? kEmpty : kWall;
    rebuildFromScratch(cellScratch);
}
