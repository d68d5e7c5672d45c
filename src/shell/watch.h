#pragma once

#include <string>

#include "sound/sound.h"

// Plays the game recorded at path in the window, at normal speed (see watchLevel for
// the keys), with its sound; byItself: the menu's attract mode, which any key or press
// ends and which plays without sound. A record that cannot be read, or that plays out
// otherwise than it says it did (made by another version, damaged), costs one line on
// stderr and nothing else.
void watchGame(const std::string& path, Sounds& sounds, bool byItself);
