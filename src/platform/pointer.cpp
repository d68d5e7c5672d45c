/*
 * Reads the library's mouse variables, which are in window pixels, as frame pixels, and converts
 * frame points back to window pixels before moving the mouse.
 */
#include "platform/pointer.h"

#include "platform/window.h"

int WindowPointer::frameX() const { return framePointX(mouse_x); }

int WindowPointer::frameY() const { return framePointY(mouse_y); }

int WindowPointer::pictureWidth() const { return mouse_sprite ? mouse_sprite->w : 0; }

int WindowPointer::pictureHeight() const { return mouse_sprite ? mouse_sprite->h : 0; }

void WindowPointer::showPicture(BITMAP* picture) { set_mouse_sprite(picture); }

BITMAP* WindowPointer::shownPicture() const { return mouse_sprite; }

void WindowPointer::moveTo(int x, int y) { position_mouse(windowPointX(x), windowPointY(y)); }

void WindowPointer::moveBy(int dx, int dy) {
    const int k = windowPixelsPerFramePixel();
    // A difference has no origin to add: at scale 2, dx = 3 moves 6 window pixels.
    position_mouse(mouse_x + dx * k, mouse_y + dy * k);
}
