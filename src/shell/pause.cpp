#include "shell/pause.h"

#include <allegro.h>

#include "draw/presenter.h"
#include "shell/levelkeys.h"
#include "shell/startup.h"
#include "shell/waiting.h"

namespace {
constexpr int kDimOpacity = 160;
constexpr const char* kTitle = "Paused";
constexpr const char* kHowToGoOn = "Press P or click to go on";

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

// A key that ends the pause; the keys typed before it are dropped.
bool pauseKeyTyped() {
    while (keypressed())
        if (levelKeyOf(readkey() >> 8) == LevelKey::Pause) return true;
    return false;
}
}  // namespace

bool holdPaused(Mouse& mouse, Bitmap& composed, Bitmap& playfield, int background) {
    time_stopped = true;
    dim(playfield);
    const int middle = playfield.getHeight() / 2;
    printCentred(playfield, middle - text_height(game_font), kTitle);
    printCentred(playfield, middle + text_height(game_font) / 2, kHowToGoOn);
    showComposed(composed, background);
    takeFocusLost();

    bool escaped = false;
    waitUntil([&] {
        escaped = key[KEY_ESC];
        return escaped || pauseKeyTyped() || mouse.swallow() == Mouse::kLeftPress;
    });
    time_stopped = false;
    speed_counter = 0;
    return !escaped && !closeRequested();
}
