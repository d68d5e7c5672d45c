#pragma once

#include <allegro.h>

// The window's pointer as the screens see it: where its picture is, in frame pixels,
// and which picture it shows. The platform gives the real one; tests give their own.
class PointerPort {
public:
    virtual ~PointerPort() = default;
    // The top-left corner of the pointer's picture, in frame pixels.
    virtual int frameX() const = 0;
    virtual int frameY() const = 0;
    // The size of the picture shown; 0 by 0 when there is none.
    virtual int pictureWidth() const = 0;
    virtual int pictureHeight() const = 0;
    // Shows picture as the pointer (null: none of the game's); the caller keeps it alive
    // while shown.
    virtual void showPicture(BITMAP* picture) = 0;
    // The picture shown now, to put back later.
    virtual BITMAP* shownPicture() const = 0;
};
