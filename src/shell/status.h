#pragma once

#include "draw/bitmap.h"
#include "rules/player.h"

// Draws the status line, whatever the name says.
// Draws the player's lives, score, level and the seconds left around the playfield
// on the 640 by 480 back buffer, with percent as the filled share.
void drawExtra(const Player& player, Bitmap& backBuffer, int percent, int secondsLeft);
