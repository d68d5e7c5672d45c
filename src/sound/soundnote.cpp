/*
 * Shows the sound note at one fixed place, either on a frame that is redrawn anyway or, through
 * ScreenNote, on a standing screen whose covered pixels are saved and put back.
 */
#include "sound/soundnote.h"

#include <allegro.h>

#include "draw/font.h"
#include "draw/layout.h"
#include "platform/window.h"

namespace {
constexpr int kNoteXPx = 180;
constexpr int kNoteYPx = 6;

int noteColor() { return Bitmap::makeColor(kWhiteRgb); }
}  // namespace

void drawSoundNote(const Sounds& sounds, Bitmap& target) {
    if (const char* text = sounds.note())
        target.printf(kNoteXPx, kNoteYPx, noteColor(), game_font, "%s", text);
}

void ScreenNote::update(const Sounds& sounds, Bitmap& screenSurface) {
    const char* text = sounds.note();
    // Compares pointers, not characters: note() gives null or one of two literals.
    if (text == shown) return;
    // The old pixels go back before new ones are saved; otherwise the copy would contain the
    // previous note.
    if (covered) {
        covered->Blit(kNoteXPx, kNoteYPx, &screenSurface);
        covered.reset();
    }
    if (text) {
        const int w = text_length(game_font, text);
        const int h = text_height(game_font);
        covered = std::make_unique<Bitmap>(w, h);
        blit(screenSurface.getBitmap(), covered->getBitmap(), kNoteXPx, kNoteYPx, 0, 0, w, h);
        screenSurface.printf(kNoteXPx, kNoteYPx, noteColor(), game_font, "%s", text);
    }
    present();
    shown = text;
}
