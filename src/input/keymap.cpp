#include "input/keymap.h"

#include <allegro.h>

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

bool isGiveUpKey(int scancode) { return scancode == KEY_ESC; }

MenuKey menuKeyOf(int scancode) {
    switch (scancode) {
        case KEY_UP: return MenuKey::Upper;
        case KEY_DOWN: return MenuKey::Lower;
        case KEY_ENTER:
        case KEY_ENTER_PAD: return MenuKey::Choose;
        default: return MenuKey::None;
    }
}

bool isMuteKey(int scancode) { return scancode == KEY_M; }

bool isFullScreenKey(int scancode) { return scancode == KEY_F11; }
