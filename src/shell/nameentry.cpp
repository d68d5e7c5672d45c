#include "shell/nameentry.h"

#include <allegro.h>

#include "draw/bitmap.h"
#include "draw/font.h"
#include "draw/layout.h"
#include "input/namekeys.h"
#include "platform/inputsource.h"
#include "platform/waiting.h"
#include "platform/window.h"
#include "draw/fittext.h"

namespace {
constexpr int kLeftPx = 50;
constexpr int kScoreYPx = 100;
constexpr int kPromptYPx = 200;
constexpr const char* kPrompt = "Enter your name: ";

// The prompt and as much of the end of the name as the window shows.
std::string promptLine(const std::string& name) {
    return fitKeepingEnd(game_font, kPrompt, name, kScreenWidthPx - kLeftPx);
}
}  // namespace

std::string enterName(Player* player, Sounds& sounds,
                      const std::function<void(const std::string&)>& typed) {
    // M is a letter here.
    const TypingKeys typing;
    Bitmap& screenSurface = screenFrame();
    const int background = Bitmap::makeColor(kBackgroundRgb);
    const int white = Bitmap::makeColor(kWhiteRgb);

    vsync();
    screenSurface.fill(background);
    screenSurface.printf(kLeftPx, kScoreYPx, white, game_font, "Score: %d", player->getScore());
    screenSurface.printf(kLeftPx, kPromptYPx, white, game_font, "%s", kPrompt);
    // Keys typed before the prompt shows are no part of the name.
    dropInputs();
    present();

    std::string name;
    bool done = false;
    InputEvent key{};
    const auto keyTyped = [&] {
        while (nextInput(&key))
            if (key.kind == InputEvent::Kind::Key) return true;
        return false;
    };
    while (!done && waitUntil(keyTyped)) {
        const std::string oldLine = promptLine(name);
        const std::string before = name;
        done = applyNameKey(name, key.scancode, key.character);
        if (done) {
            sounds.play(Sfx::Enter);
        } else if (name != before) {
            sounds.play(Sfx::KeyTyped);
            if (typed) typed(name);
        }

        // Only the prompt line is redrawn, erased as wide as its previous text.
        vsync();
        screenSurface.rectangleFill(kLeftPx, kPromptYPx,
                                    kLeftPx + text_length(game_font, oldLine.c_str()),
                                    kPromptYPx + text_height(game_font), background);
        screenSurface.printf(kLeftPx, kPromptYPx, white, game_font, "%s",
                             promptLine(name).c_str());
        present();
    }
    return name;
}
