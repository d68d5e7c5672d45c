#pragma once

#include <allegro.h>

#include "draw/mouse.h"

// Presses buttons (1 left, 2 right) at screen point (x, y) and lets go, through the
// library's mouse state, with the Mouse updated after each change as the game loop does.
// Tests install no mouse driver, so the library leaves that state to them.
inline void clickAt(Mouse& mouse, int x, int y, int buttons) {
    mouse_x = x;
    mouse_y = y;
    mouse_b = buttons;
    mouse.update();
    mouse_b = 0;
    mouse.update();
}
