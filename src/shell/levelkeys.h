#pragma once

#include "draw/mouse.h"

// What a key does in a level.
enum class LevelKey { None, Left, Right, Up, Down, Wall, Turn, Pause };

// The action of a key by its library scancode: the arrows move the pointer, Space
// starts a wall, Tab turns the wall's direction, P and Pause pause.
LevelKey levelKeyOf(int scancode);

// Takes the keys typed since the last call: moves the pointer by one cell for each
// arrow, feeds a left press at the pointer for Space and a right press for Tab. True
// when P or Pause was among them; the keys after it stay for later.
bool readLevelKeys(Mouse& mouse, int cellPx);
