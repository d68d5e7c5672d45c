#include "playfield/landscape.h"

#include <algorithm>

Landscape::Landscape(int size, Bitmap* picture)
    : picture(picture),
      size(size),
      mapWidth(picture->getWidth() / size + 2),
      mapHeight(picture->getHeight() / size + 2),
      startFreeBoxes(0),
      freeBoxes(0) {
    map.assign(static_cast<size_t>(mapWidth) * mapHeight, nullptr);
    cellScratch.resize(map.size());
    floodStack.resize(2 * map.size() + 1);

    // The border is marked with a throw-away box; rebuildMap replaces it by rectangles.
    auto marker = std::make_unique<Box>(1, 1, 2, 2, nullptr);
    for (int row = 0; row < mapHeight; ++row) {
        map[row * mapWidth] = marker.get();
        map[row * mapWidth + mapWidth - 1] = marker.get();
    }
    for (int col = 0; col < mapWidth; ++col) {
        map[col] = marker.get();
        map[(mapHeight - 1) * mapWidth + col] = marker.get();
    }
    boxes.push_back(std::move(marker));
    rebuildMap();

    startFreeBoxes = countFreeBoxes();
    freeBoxes = startFreeBoxes;
}

Landscape::~Landscape() = default;

Box* Landscape::getMap(int col, int row) const {
    if (col < 0 || col >= mapWidth || row < 0 || row >= mapHeight) return nullptr;
    return map[row * mapWidth + col];
}

bool Landscape::onMap(int x, int y) const {
    return x / size < mapWidth - 1 && y / size < mapHeight - 1 && x >= 0 && y >= 0;
}

int Landscape::countFreeBoxes() const {
    int count = 0;
    for (const Box* cell : map)
        if (!cell) ++count;
    return count;
}

int Landscape::percentFilled() const {
    // A picture smaller than one cell leaves nothing to fill; reporting 0 rather than
    // 100 keeps such a level from handing out a bonus for nothing.
    if (startFreeBoxes == 0) return 0;
    return (startFreeBoxes - freeBoxes) * 100 / startFreeBoxes;
}

void Landscape::addBox(Box* box) {
    // Cells outside the grid are skipped, so the ranges are cut to the grid first.
    const int colEnd = std::min(box->getX2() / size, mapWidth);
    const int rowEnd = std::min(box->getY2() / size, mapHeight);
    const int colFirst = std::max(box->getX1() / size, 0);
    for (int row = std::max(box->getY1() / size, 0); row < rowEnd; ++row)
        for (int col = colFirst; col < colEnd; ++col) map[row * mapWidth + col] = box;
    boxes.emplace_back(box);
    ++boxesAdded;
}

Box* Landscape::collide(Box* box) const {
    for (const auto& wall : boxes)
        if (wall->collide(box)) return wall.get();
    return nullptr;
}

void Landscape::scratchFromMap(std::vector<int>& scratch) const {
    scratch.resize(map.size());
    int* const value = scratch.data();
    Box* const* const cells = map.data();
    const int count = static_cast<int>(map.size());
    for (int cell = 0; cell < count; ++cell) value[cell] = cells[cell] ? kWall : kEmpty;
}

void Landscape::rebuildMap() {
    scratchFromMap(cellScratch);
    rebuildFromScratch(cellScratch);
}

void Landscape::rebuildFromScratch(std::vector<int>& scratch) {
    // The boxes the last rebuild made lead the list, as addBox only appends. They are
    // plain boxes that no one may hold across a rebuild, so they are reused for the new
    // rectangles instead of being freed and allocated again; the others are deleted.
    // The rectangles mark every wall cell afresh and every other cell is null already,
    // so the map needs no clearing.
    boxes.swap(spareBoxes);
    spareBoxes.resize(rebuiltBoxes);
    const int* const value = scratch.data();
    const int width = mapWidth, height = mapHeight;
    for (int row = 0, cell = 0; row < height; ++row)
        for (int col = 0; col < width; ++col, ++cell)
            if (value[cell] == kWall) rebuildBoxes(scratch, col, row);
    rebuiltBoxes = boxes.size();
    spareBoxes.clear();
}

void Landscape::rebuildBoxes(std::vector<int>& scratch, int col, int row) {
    int* const value = scratch.data();
    // Copies the scratch cannot alias, so that the loops keep them in registers.
    const int width = mapWidth, height = mapHeight;
    // The rectangle's edges, in the order they grow: each round moves every edge that
    // still can out by one cell, as long as the whole new column or row is wall that no
    // rectangle covers yet.
    enum { kLeft, kRight, kTop, kBottom, kEdges };
    int edge[kEdges] = {col, col, row, row};
    const int limit[kEdges] = {0, width - 1, 0, height - 1};
    const int outward[kEdges] = {-1, 1, -1, 1};
    bool open[kEdges] = {true, true, true, true};
    int openEdges = kEdges;

    // Whether the cells of column c from the top to the bottom edge, or of row r from the
    // left to the right edge, are all still kWall; if so they become kInRectangle.
    auto takeColumn = [&](int c) {
        const int end = edge[kBottom] * width + c;
        for (int i = edge[kTop] * width + c; i <= end; i += width)
            if (value[i] != kWall) return false;
        for (int i = edge[kTop] * width + c; i <= end; i += width) value[i] = kInRectangle;
        return true;
    };
    auto takeRow = [&](int r) {
        int* const first = value + r * width;
        for (int c = edge[kLeft]; c <= edge[kRight]; ++c)
            if (first[c] != kWall) return false;
        for (int c = edge[kLeft]; c <= edge[kRight]; ++c) first[c] = kInRectangle;
        return true;
    };

    while (openEdges > 0) {
        for (int e = 0; e < kEdges; ++e) {
            if (!open[e]) continue;
            const int next = edge[e] + outward[e];
            const bool taken = edge[e] != limit[e] &&
                               (e == kLeft || e == kRight ? takeColumn(next) : takeRow(next));
            if (taken) {
                edge[e] = next;
            } else {
                open[e] = false;
                --openEdges;
            }
        }
    }
    const int x1 = edge[kLeft], x2 = edge[kRight], y1 = edge[kTop], y2 = edge[kBottom];
    if (spareBoxes.empty()) {
        addBox(new Box(x1 * size, y1 * size, (x2 + 1) * size, (y2 + 1) * size, nullptr));
        return;
    }
    Box* box = spareBoxes.back().release();
    spareBoxes.pop_back();
    box->setPic(nullptr);
    box->setCoord(x1 * size, y1 * size, (x2 + 1) * size, (y2 + 1) * size);
    addBox(box);
}
