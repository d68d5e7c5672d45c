#pragma once

// What each key means on each screen, by the library's scancode (KEY_*): the one table
// a new key or a new device adds to.

// What a key does in a level.
enum class LevelKey { None, Left, Right, Up, Down, Wall, Turn, Pause };

// The arrows move the pointer, Space starts a wall, Tab turns the wall's direction, P
// and Pause pause.
LevelKey levelKeyOf(int scancode);

// Escape: the level is given up, on any screen of a level.
bool isGiveUpKey(int scancode);

// What a key does in the menu.
enum class MenuKey { None, Upper, Lower, Choose };

// Up and Down go to the upper and lower button, Enter and keypad Enter choose.
MenuKey menuKeyOf(int scancode);

// The rank (0 for the best) whose kept game a digit key asks to watch in the menu: 1
// to 9 the first nine, 0 the tenth; -1 for other keys.
int watchRankOfKey(int scancode);

// What a key does while a kept game is watched.
enum class WatchKey { None, Pause, Faster, Stop };

// P and Pause pause, F and the right arrow go faster, Escape stops watching.
WatchKey watchKeyOf(int scancode);

// M: the sound off or on, on every screen but where a name is typed.
bool isMuteKey(int scancode);

// F11: full screen or the window, on every screen.
bool isFullScreenKey(int scancode);
