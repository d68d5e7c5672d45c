#pragma once

#include <allegro.h>

#include <string>
#include <vector>

#include "shell/placedtext.h"

struct ScoreRow {
    std::string name;
    int score;
};

// The menu's table in white at x = 300: the heading "Top 10" just above the first
// row, then one "name: score" line per row, best first, without spacing.
std::vector<PlacedText> topTenTexts(const std::vector<ScoreRow>& rows, FONT* textFont);
