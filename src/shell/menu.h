#pragma once

#include <string>

#include "sound/sound.h"

// What the player chose in the menu.
struct MenuChoice {
    enum class Kind { Quit, NewGame, Watch, ShowByItself };
    Kind kind = Kind::Quit;
    // Watch: the kept game to watch.
    std::string record;
};

// The screen between games: "New Game" and "Quit" beside the current top-ten table,
// whose rows with a kept game are marked. Returns NewGame when "New Game" is clicked
// with the left button, Quit for "Quit" or when the window is closed, Watch when a
// marked row is clicked or its number typed, and ShowByItself after idleSeconds with
// no input at all. Leaves the pointer shown on the screen. A button lighting up and a
// press are heard; M mutes.
MenuChoice do_menu(Sounds& sounds, int idleSeconds);
