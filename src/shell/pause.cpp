/*
 * Freezes a level on a dimmed frame until the player goes on or gives up. The frame is drawn and
 * presented once; after that a wait keeps asking the input queue for a deciding event, while the
 * level clock stands still. The clock is stopped before anything is drawn and started again after
 * the wait, so the pause costs the player no level time.
 */
#include "shell/pause.h"

#include <allegro.h>

#include "draw/font.h"
#include "input/keymap.h"
#include "platform/clock.h"
#include "platform/inputsource.h"
#include "platform/waiting.h"
#include "platform/window.h"

namespace {
constexpr int kDimOpacity = 160;
constexpr const char* kTitle = "Paused";
constexpr const char* kHowToGoOn = "Press P or click to go on";

// Black at 160 of 255 leaves about 37 per cent of each colour: a channel of 200 ends near 75.
// solid_mode puts the drawing mode back, or later shapes would be see-through too.
void dim(Bitmap& target) {
    set_trans_blender(0, 0, 0, kDimOpacity);
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    target.rectangleFill(0, 0, target.getWidth() - 1, target.getHeight() - 1, 0);
    solid_mode();
}

void printCentred(Bitmap& target, int y, const char* text) {
    const int x = (target.getWidth() - text_length(game_font, text)) / 2;
    target.printf(x, y, Bitmap::makeColor(255, 255, 255), game_font, "%s", text);
}

enum class PauseEnd { None, GoOn, GiveUp };

// What the input since the last look asks: going on (P, Pause, a left click) or giving
// up (Escape, the close button); everything before it is dropped.
PauseEnd pauseEndAsked() {
    InputEvent e;
    // Events are taken in the order they came and the first deciding one wins; those behind it
    // stay in the queue.
    while (nextInput(&e)) {
        if (e.kind == InputEvent::Kind::Close) return PauseEnd::GiveUp;
        if (e.kind == InputEvent::Kind::Press && e.button == InputEvent::kLeft)
            return PauseEnd::GoOn;
        if (e.kind != InputEvent::Kind::Key) continue;
        if (isGiveUpKey(e.scancode)) return PauseEnd::GiveUp;
        if (levelKeyOf(e.scancode) == LevelKey::Pause) return PauseEnd::GoOn;
    }
    return PauseEnd::None;
}
}  // namespace

bool holdPaused(Bitmap& playfield) {
    pauseLevelClock();
    dim(playfield);
    // The title ends at the middle and the hint starts half a line below it: with a height of 400
    // and a font of 16, they start at 184 and 208.
    const int middle = playfield.getHeight() / 2;
    printCentred(playfield, middle - text_height(game_font), kTitle);
    printCentred(playfield, middle + text_height(game_font) / 2, kHowToGoOn);
    presentWithPointer();

    PauseEnd end = PauseEnd::None;
    // Each look uses up the events it reads, so the answer is kept in end; asking again after the
    // wait would find it gone.
    waitUntil([&] {
        end = pauseEndAsked();
        return end != PauseEnd::None;
    });
    resumeLevelClock();
    dropTicks();
    // A request to close wins even when the event that ended the wait said to go on.
    return end == PauseEnd::GoOn && !closeRequested();
}
