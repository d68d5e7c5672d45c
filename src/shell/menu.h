#pragma once

#include <string>

#include "sound/sound.h"

// The menu's results: the game's two, and the two added for kept games.
constexpr int kMenuQuit = 0;
constexpr int kMenuNewGame = 1;
constexpr int kMenuWatch = 2;
constexpr int kMenuShowByItself = 3;

// What the player chose in the menu.
struct MenuChoice {
    // One of the kMenu results.
    int result = kMenuQuit;
    // kMenuWatch: the kept game to watch.
    std::string record;
};

// The screen between games: "New Game" and "Quit" beside the current top-ten table,
// whose rows with a kept game are marked. Gives kMenuNewGame when "New Game" is clicked
// with the left button, kMenuQuit for "Quit" or when the window is closed, kMenuWatch
// when a marked row is clicked or its number typed, and kMenuShowByItself after
// idleSeconds with no input at all. Leaves the pointer shown on the screen. A button
// lighting up and a press are heard; M mutes.
MenuChoice do_menu(Sounds& sounds, int idleSeconds);
