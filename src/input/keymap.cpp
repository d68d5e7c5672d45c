/*
 * Translates the library's scancodes into the commands of levels, menus and watching, with None,
 * false or -1 for a key that has no meaning there. The functions keep no state and do not depend
 * on each other, so one key may serve several of them: KEY_RIGHT is a direction in levelKeyOf and
 * Faster in watchKeyOf.
 */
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

int watchRankOfKey(int scancode) {
    // Counts on the library numbering the digit keys in sequence, in the main row and on the pad
    // alike. Ranks start at 0: KEY_1 gives 0, KEY_9 gives 8, and the 0 key comes after them as 9.
    if (scancode >= KEY_1 && scancode <= KEY_9) return scancode - KEY_1;
    if (scancode >= KEY_1_PAD && scancode <= KEY_9_PAD) return scancode - KEY_1_PAD;
    if (scancode == KEY_0 || scancode == KEY_0_PAD) return 9;
    return -1;
}

WatchKey watchKeyOf(int scancode) {
    switch (scancode) {
        case KEY_P:
        case KEY_PAUSE: return WatchKey::Pause;
        case KEY_F:
        case KEY_RIGHT: return WatchKey::Faster;
        case KEY_ESC: return WatchKey::Stop;
        default: return WatchKey::None;
    }
}

bool isMuteKey(int scancode) { return scancode == KEY_M; }

bool isFullScreenKey(int scancode) { return scancode == KEY_F11; }
