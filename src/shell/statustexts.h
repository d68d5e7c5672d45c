#pragma once

#include <allegro.h>

#include <array>
#include <string>

#include "draw/placedtext.h"

// The four texts around the playfield, in back-buffer pixels: lives and filled share
// along the top edge, score, level and seconds left along the bottom edge.
std::array<PlacedText, 4> statusTexts(int lives, int score, int level, int percent, int seconds,
                                      FONT* textFont);

// What a watched game says of itself, in white at the right end of the bottom line:
// "Replay: " and the player's name, cut so that the whole fits in 300 pixels beside
// the status, then tail.
PlacedText replayCaption(const std::string& name, const std::string& tail, FONT* textFont);
