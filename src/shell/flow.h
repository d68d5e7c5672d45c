#pragma once

#include <string>

#include "sound/sound.h"

// The menu left alone this long plays a kept game by itself.
constexpr int kIdleSecondsBeforeShow = 30;

// Menu, games of consecutive levels, high-score check with name entry, back to the
// menu; kept games watched when asked, and played by the menu by itself after
// idleSeconds without input. firstReplay (when not empty) is watched before the first
// menu. Returns when "Quit" is chosen or the window is closed.
void runGames(Sounds& sounds, const std::string& firstReplay, int idleSeconds);
