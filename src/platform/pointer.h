#pragma once

#include "input/pointerport.h"

// The window's pointer: where the player put it and the picture it shows.
class WindowPointer : public PointerPort {
public:
    int frameX() const override;
    int frameY() const override;
    int pictureWidth() const override;
    int pictureHeight() const override;
    void showPicture(BITMAP* picture) override;
    BITMAP* shownPicture() const override;

    // Puts the pointer's corner at frame point (x, y), as if the player moved it there.
    void moveTo(int x, int y);
    // Moves the pointer by (dx, dy) frame pixels.
    void moveBy(int dx, int dy);
};
