#pragma once

#include "shell/controls.h"

// The screen between games: "New Game" and "Quit" beside the current top-ten table.
// Returns 1 when "New Game" is clicked with the left button, 0 for "Quit" or when
// the window is closed. Leaves the pointer shown on the screen. A button lighting up
// and a press are heard; M mutes.
int do_menu(Controls& controls);
