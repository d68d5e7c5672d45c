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
    const int colEnd = box->getX2() / size;
    const int rowEnd = box->getY2() / size;
    for (int row = box->getY1() / size; row < rowEnd; ++row) {
        for (int col = box->getX1() / size; col < colEnd; ++col) {
            if (col >= 0 && col < mapWidth && row >= 0 && row < mapHeight)
                map[row * mapWidth + col] = box;
        }
    }
    boxes.emplace_back(box);
    ++boxesAdded;
}

Box* Landscape::collide(Box* box) const {
    for (const auto& wall : boxes)
        if (wall->collide(box)) return wall.get();
    return nullptr;
}

std::vector<int> Landscape::scratchFromMap() const {
    std::vector<int> scratch(map.size());
    for (size_t i = 0; i < map.size(); ++i) scratch[i] = map[i] ? 1 : 0;
    return scratch;
}

void Landscape::rebuildMap() {
    std::vector<int> scratch = scratchFromMap();
    boxes.clear();
    std::fill(map.begin(), map.end(), nullptr);
    for (int row = 0; row < mapHeight; ++row)
        for (int col = 0; col < mapWidth; ++col)
            if (at(scratch, col, row) == 1) rebuildBoxes(scratch, col, row);
}

void Landscape::rebuildBoxes(std::vector<int>& scratch, int col, int row) {
    int x1 = col, x2 = col, y1 = row, y2 = row;
    bool left = true, right = true, up = true, down = true;

    auto columnFree = [&](int c) {
        for (int r = y1; r <= y2; ++r)
            if (at(scratch, c, r) != 1) return false;
        return true;
    };
    auto rowFree = [&](int r) {
        for (int c = x1; c <= x2; ++c)
            if (at(scratch, c, r) != 1) return false;
        return true;
    };
    auto takeColumn = [&](int c) {
        for (int r = y1; r <= y2; ++r) at(scratch, c, r) = 2;
    };
    auto takeRow = [&](int r) {
        for (int c = x1; c <= x2; ++c) at(scratch, c, r) = 2;
    };

    while (left || right || up || down) {
        if (left) {
            if (x1 - 1 < 0 || !columnFree(x1 - 1)) {
                left = false;
            } else {
                --x1;
                takeColumn(x1);
            }
        }
        if (right) {
            if (x2 + 1 >= mapWidth || !columnFree(x2 + 1)) {
                right = false;
            } else {
                ++x2;
                takeColumn(x2);
            }
        }
        if (up) {
            if (y1 - 1 < 0 || !rowFree(y1 - 1)) {
                up = false;
            } else {
                --y1;
                takeRow(y1);
            }
        }
        if (down) {
            if (y2 + 1 >= mapHeight || !rowFree(y2 + 1)) {
                down = false;
            } else {
                ++y2;
                takeRow(y2);
            }
        }
    }
    addBox(new Box(x1 * size, y1 * size, (x2 + 1) * size, (y2 + 1) * size, nullptr));
}
