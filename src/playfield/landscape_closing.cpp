// The closing of areas without balls: the flood that splits the empty cells into areas
// and the filling of every area that no ball touches.
#include "playfield/landscape.h"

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
        at(scratch, c, r) = 1;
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
        if (c >= 0 && c < mapWidth && r >= 0 && r < mapHeight && at(scratch, c, r) == 0)
            visit(c, r);
    }
}

void Landscape::renegotiate(const std::vector<Box*>& balls) {
    std::vector<int> scratch = scratchFromMap();

    std::vector<CellList> areas;
    for (int row = 0; row < mapHeight; ++row)
        for (int col = 0; col < mapWidth; ++col)
            if (at(scratch, col, row) == 0) areas.push_back(getMapList(scratch, col, row));

    for (CellList& area : areas) {
        bool occupied = false;
        for (Box* ball : balls) {
            for (const auto& cell : area) {
                if (cell->collide(ball)) {
                    occupied = true;
                    break;
                }
            }
            if (occupied) break;
        }
        if (occupied) continue;
        for (auto& cell : area) addBox(cell.release());
        area.clear();
    }

    freeBoxes = 0;
    for (const CellList& area : areas) freeBoxes += static_cast<int>(area.size());

    rebuildMap();
}
