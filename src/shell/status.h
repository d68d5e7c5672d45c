#pragma once

#include "draw/bitmap.h"
#include "scores/player.h"

// Draws the player's lives, score, level and the seconds left around the playfield
// on the 640 by 480 back buffer, with percent as the filled share. Puts the level
// clock back to 0 when it has run below 0.
void drawExtra(Player* player, Bitmap& backBuffer, int percent);
