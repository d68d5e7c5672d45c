#pragma once

#include "scores/player.h"
#include "shell/controls.h"

// Plays one level for the player: as many balls as its level number, a random
// background picture, 25 + 25 * level seconds on the clock. Takes a life for every
// ball that hits a growing wall and, when the level is won, adds the squared seconds
// left to the score. Returns 0 when the level ended (filled above 79 per cent or no
// lives left), 1 when it was abandoned: Escape, no usable picture, or the window
// closed. Plays the level's sounds; M mutes.
int playGame(Player* player, Controls& controls);
