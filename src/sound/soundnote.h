#pragma once

#include <memory>

#include "draw/bitmap.h"
#include "sound/sound.h"

// The "Sound off"/"Sound on" note after M, at the top between the level's lives and
// filled share: above the playfield, the menu's buttons and table, and the banner.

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
