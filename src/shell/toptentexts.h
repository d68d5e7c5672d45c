#pragma once

#include <allegro.h>

#include <string>
#include <vector>

#include "draw/placedtext.h"

struct ScoreRow {
    std::string name;
    int score;
};

// The menu's table in white at x = 300: the heading "Top 10" just above the first
// row, then one "name: score" line per row, best first, without spacing.
std::vector<PlacedText> topTenTexts(const std::vector<ScoreRow>& rows, FONT* textFont);

// The rank of the table's row at frame point (x, y), the mark before it included; -1
// when the point is on none of rows rows.
int topTenRowAt(int x, int y, int rows, FONT* textFont);

// Marks the rows whose game was kept (watched[rank] true) with a small triangle before
// them, and says under the table how to watch them; draws nothing when none was kept.
void drawWatchMarks(BITMAP* target, const std::vector<bool>& watched, FONT* textFont);
