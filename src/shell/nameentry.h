#pragma once

#include <functional>
#include <string>

#include "rules/player.h"
#include "sound/sound.h"

// The screen that asks for the name of a player whose score made the table: shows
// the score and lets the player type up to 30 characters, with Backspace to correct
// and Enter to finish. Returns the name as UTF-8 (possibly empty), or what was typed
// so far when the window is closed. Each key that changes the name and Enter are heard;
// M here is a letter of the name, not the mute key.
// typed, when given, hears the name after every change.
std::string enterName(Player* player, Sounds& sounds,
                      const std::function<void(const std::string&)>& typed = {});
