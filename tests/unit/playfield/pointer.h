#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "playfield/clicks.h"
#include "draw/layout.h"
#include "playfield/mouse.h"
#include "playfield/game.h"

// A Mouse that clicks on the level's playfield, placed on the screen as the level places
// it. With no mouse driver the pointer has no picture, so the click point is the pointer
// position itself.
class Pointer {
public:
    Pointer() {
        testing::internal::CaptureStdout();  // the pointer pictures are not in the test folder
        mouse = std::make_unique<Mouse>();
        testing::internal::GetCapturedStdout();
    }
    // buttons 1 left, 2 right, at playfield pixel (px, py).
    void press(int px, int py, int buttons) {
        clickAt(*mouse, px + kPlayfieldXPx, py + kPlayfieldYPx, buttons);
    }
    void click(int px, int py) { press(px, py, 1); }
    // The same at the middle of cell (col, row).
    void pressCell(int col, int row, int buttons) {
        press(col * Game::kCellPx + Game::kCellPx / 2, row * Game::kCellPx + Game::kCellPx / 2,
              buttons);
    }
    // A left click that starts a wall in the given direction, turning the pointer first.
    void wall(int col, int row, bool vertical) {
        if ((mouse->getDir() == Mouse::kVertical) != vertical) pressCell(col, row, 2);
        pressCell(col, row, 1);
    }
    Mouse* get() { return mouse.get(); }

private:
    std::unique_ptr<Mouse> mouse;
};
