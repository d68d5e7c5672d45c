#pragma once

#include <string>

#include "sound/sound.h"

// How watching a record ended.
enum class Watched {
    ToTheEnd,  // played out as recorded
    Stopped,   // by the watcher, or the window was closed
    Failed,    // the record could not be played (one line on stderr said why)
};

// Plays the game recorded at path in the window, at normal speed (see watchLevel for
// the keys), with its sound; byItself: the menu's attract mode, which any key or press
// ends and which plays without sound. A record that cannot be read, was made by
// another version of the game, or plays out otherwise than it says it did (damaged),
// costs one line on stderr and nothing else.
Watched watchGame(const std::string& path, Sounds& sounds, bool byItself);
