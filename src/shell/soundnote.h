#pragma once

#include <memory>

#include "draw/bitmap.h"
#include "shell/sound.h"

// The "Sound off"/"Sound on" note after M, in the top-left corner: above the playfield,
// left of the menu's table and clear of the banner.

// Draws the note, while it shows, onto a surface that is redrawn whole every frame.
void drawSoundNote(const Sounds& sounds, Bitmap& target);

// The note on a screen that is drawn only where it changes: keeps the pixels the note
// covers and puts them back when it goes. Call update on every frame.
class ScreenNote {
public:
    ScreenNote() = default;
    ScreenNote(const ScreenNote&) = delete;
    ScreenNote& operator=(const ScreenNote&) = delete;
    void update(const Sounds& sounds, Bitmap& screenSurface);

private:
    std::unique_ptr<Bitmap> covered;
    const char* shown = nullptr;
};
