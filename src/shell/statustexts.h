#pragma once

#include <allegro.h>

#include <array>
#include <atomic>
#include <string>

// One text of the status line, at its top-left corner in back-buffer pixels.
struct StatusText {
    std::string text;
    int x;
    int y;
    int color;
};

// The four texts around the playfield: lives and filled share along the top edge,
// score, level and seconds left along the bottom edge of the 640 by 480 screen.
std::array<StatusText, 4> statusTexts(int lives, int score, int level, int percent, int seconds,
                                      FONT* textFont);

// The level clock as shown: a value below 0 is put back to 0 in the clock itself.
int shownSeconds(std::atomic<int>& clock);
