#pragma once

#include <allegro.h>

#include <array>
#include <atomic>

#include "shell/placedtext.h"

// The four texts around the playfield, in back-buffer pixels: lives and filled share
// along the top edge, score, level and seconds left along the bottom edge.
std::array<PlacedText, 4> statusTexts(int lives, int score, int level, int percent, int seconds,
                                      FONT* textFont);

// The level clock as shown: a value below 0 is put back to 0 in the clock itself.
int shownSeconds(std::atomic<int>& clock);
