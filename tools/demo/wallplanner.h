#pragma once

#include "playfield/game.h"

// Where a player who reads the playfield itself would start the next wall.
struct WallAim {
    int x = 0, y = 0;  // frame pixels, for GameRun::press
    bool vertical = true;
};

// The wall that no ball can reach before both its halves are done with the most time
// to spare: in the middle of a run of free cells along a column (vertical) or a row.
// Each ball is taken to fly straight on, or back after the wall behind it turns it.
// False when even the best has fewer than spareTicks update ticks to spare (a negative
// spareTicks takes a risk).
bool chooseWall(const Game& level, double spareTicks, WallAim* aim);
