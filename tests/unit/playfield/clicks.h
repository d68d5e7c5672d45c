#pragma once

#include "playfield/mouse.h"

// A click of a button (1 left, 2 right) at game point (x, y), fed to the Mouse as the
// game loop feeds the presses it reads from the library.
inline void clickAt(Mouse& mouse, int x, int y, int buttons) {
    mouse.press({buttons == 2 ? Mouse::kRightPress : Mouse::kLeftPress, x, y});
}
