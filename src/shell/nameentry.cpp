#include "shell/nameentry.h"

#include <allegro.h>

#include <cstdio>

#include "draw/bitmap.h"
#include "draw/layout.h"
#include "draw/presenter.h"
#include "shell/namekeys.h"
#include "shell/startup.h"
#include "shell/waiting.h"

namespace {
constexpr int kLeftPx = 50;
constexpr int kScoreYPx = 100;
constexpr int kPromptYPx = 200;
constexpr int kLineBytes = 512;
}  // namespace

std::string enterName(Player* player, Sounds& sounds) {
    Bitmap& screenSurface = screenFrame();
    const int background = Bitmap::makeColor(kBackgroundRgb);
    const int white = Bitmap::makeColor(kWhiteRgb);

    // The pointer stays shown; the library draws it onto the screen and puts back
    // what it covered when it moves, so it is hidden while the screen is drawn on.
    vsync();
    hidePointerWhileDrawing();
    screenSurface.fill(background);
    screenSurface.printf(kLeftPx, kScoreYPx, white, game_font, "Score: %d", player->getScore());
    screenSurface.printf(kLeftPx, kPromptYPx, white, game_font, "Enter your name: ");
    unhidePointer();
    present();
    clear_keybuf();

    std::string name;
    bool done = false;
    while (!done && waitUntil([] { return keypressed() != 0; })) {
        int scancode = 0;
        const int character = ureadkey(&scancode);
        char oldLine[kLineBytes];
        std::snprintf(oldLine, sizeof oldLine, "Enter your name: %s", name.c_str());
        const std::string before = name;
        done = applyNameKey(name, scancode, character);
        if (done) {
            sounds.play(Sfx::Enter);
        } else if (name != before) {
            sounds.play(Sfx::KeyTyped);
        }

        // Only the prompt line is redrawn, erased as wide as its previous text.
        vsync();
        hidePointerWhileDrawing();
        screenSurface.rectangleFill(kLeftPx, kPromptYPx, kLeftPx + text_length(game_font, oldLine),
                                    kPromptYPx + text_height(game_font), background);
        screenSurface.printf(kLeftPx, kPromptYPx, white, game_font, "Enter your name: %s",
                             name.c_str());
        unhidePointer();
        present();
    }
    // The name's M's are letters, not presses for the next screen's mute key.
    sounds.forgetMuteKey();
    return name;
}
