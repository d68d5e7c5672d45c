#pragma once

#include <allegro.h>

#include <memory>

#include "draw/bitmap.h"

// A menu caption that lights up in yellow while the pointer is over it. Both looks
// are rendered once; Update draws only after the look has changed. Clicks are the
// caller's business: it asks Selected and reads the buttons itself.
class Button {
public:
    // Renders text with font at (x, y); the sensitive area runs from (x, y) to
    // (x + width, y + height) of the caption pictures, all edges included.
    // The first Update draws the normal look.
    Button(const char* text, int x, int y, FONT* font);
    virtual ~Button();
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;

    // Draws the current look onto target at (x, y), masked, if it changed since
    // the last Update; otherwise does nothing.
    void Update(Bitmap* target);
    // Whether (px, py) lies in the sensitive area; remembers the answer and marks
    // the button for redrawing when it differs from the last one.
    bool Selected(int px, int py);
    // Whether (px, py) lies in the sensitive area; remembers nothing.
    bool contains(int px, int py) const { return x1 <= px && px <= x2 && y1 <= py && py <= y2; }
    // The bottom-right corner of the sensitive area: a pointer there lights the button
    // without hiding its caption.
    int cornerX() const { return x2; }
    int cornerY() const { return y2; }

private:
    bool selected;
    bool changed;
    std::unique_ptr<Bitmap> selectedPic;
    std::unique_ptr<Bitmap> normalPic;
    int x, y;
    int x1, y1;
    int x2, y2;
};
