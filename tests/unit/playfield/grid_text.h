#pragma once

// Grids of the playfield drawn as text: '#' a wall cell, '.' an empty one.
#include <array>
#include <string>
#include <vector>

#include "playfield/landscape.h"

using Grid = std::vector<std::string>;
using Rect = std::array<int, 4>;

constexpr int kCell = 12;

// A picture whose grid has the text's number of columns and rows, border included.
inline Bitmap pictureFor(const Grid& text) {
    return Bitmap((static_cast<int>(text[0].size()) - 2) * kCell,
                  (static_cast<int>(text.size()) - 2) * kCell);
}

// Adds a one-cell wall box for every '#' of the text that is still empty in the grid.
inline void addWalls(Landscape& grid, const Grid& text) {
    for (int r = 0; r < static_cast<int>(text.size()); ++r)
        for (int c = 0; c < static_cast<int>(text[r].size()); ++c)
            if (text[r][c] == '#' && !grid.getMap(c, r))
                grid.addBox(new Box(c * kCell, r * kCell, (c + 1) * kCell, (r + 1) * kCell,
                                    nullptr));
}

inline Grid gridText(const Landscape& grid) {
    Grid text(grid.getMapHeight(), std::string(grid.getMapWidth(), '.'));
    for (int r = 0; r < grid.getMapHeight(); ++r)
        for (int c = 0; c < grid.getMapWidth(); ++c)
            if (grid.getMap(c, r)) text[r][c] = '#';
    return text;
}

inline std::vector<Rect> boxList(const Landscape& grid) {
    std::vector<Rect> rects;
    for (const auto& box : grid.getBoxes())
        rects.push_back({box->getX1(), box->getY1(), box->getX2(), box->getY2()});
    return rects;
}
