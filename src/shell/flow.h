#pragma once

#include "scores/player.h"
#include "shell/controls.h"

// After one level with playGame's result: the level number grows, a player still
// alive gets one life back. Returns true when the game is over (no lives left or the
// level abandoned).
bool finishLevel(Player& player, int result);

// Menu, games of consecutive levels, high-score check with name entry, back to the
// menu; returns when "Quit" is chosen or the window is closed.
void runGames(Controls& controls);
