/*
 * Turns typed keys into pointer moves and mouse presses: a plain scancode table picks the action,
 * and a loop over the library's key buffer carries it out on the pointer or the given Mouse.
 */
#include "shell/levelkeys.h"

#include <allegro.h>

#include "draw/presenter.h"

LevelKey levelKeyOf(int scancode) {
    switch (scancode) {
        case KEY_LEFT: return LevelKey::Left;
        case KEY_RIGHT: return LevelKey::Right;
        case KEY_UP: return LevelKey::Up;
        case KEY_DOWN: return LevelKey::Down;
        case KEY_SPACE: return LevelKey::Wall;
        case KEY_TAB: return LevelKey::Turn;
        case KEY_P:
        case KEY_PAUSE: return LevelKey::Pause;
        default: return LevelKey::None;
    }
}

bool readLevelKeys(Mouse& mouse, int cellPx) {
    while (keypressed()) {
        // readkey waits when the buffer is empty, so keypressed has to come first; the scancode
        // sits above the low eight bits, which hold the character.
        const LevelKey action = levelKeyOf(readkey() >> 8);
        // The library's pointer lives in window pixels: a cell is scale times larger.
        const int step = cellPx * windowPixelsPerFramePixel();
        switch (action) {
            // With 16-pixel cells at scale 2, one arrow key moves 32 window pixels.
            case LevelKey::Left: position_mouse(mouse_x - step, mouse_y); break;
            case LevelKey::Right: position_mouse(mouse_x + step, mouse_y); break;
            case LevelKey::Up: position_mouse(mouse_x, mouse_y - step); break;
            case LevelKey::Down: position_mouse(mouse_x, mouse_y + step); break;
            case LevelKey::Wall: mouse.press({Mouse::kLeftPress, mouse.getX(), mouse.getY()}); break;
            case LevelKey::Turn: mouse.press({Mouse::kRightPress, mouse.getX(), mouse.getY()}); break;
            // Moves and presses typed before the pause have already taken effect.
            case LevelKey::Pause: return true;
            // The key has left the buffer by now, so one without an action is dropped.
            case LevelKey::None: break;
        }
    }
    return false;
}
