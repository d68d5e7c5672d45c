#include "shell/menu.h"

#include <allegro.h>

#include <vector>

#include "draw/bitmap.h"
#include "draw/button.h"
#include "draw/font.h"
#include "draw/layout.h"
#include "files/paths.h"
#include "input/keymap.h"
#include "platform/pointer.h"
#include "platform/waiting.h"
#include "platform/window.h"
#include "scores/score.h"
#include "shell/soundnote.h"
#include "shell/toptentexts.h"

namespace {
constexpr int kNoChoice = -1;
constexpr int kButtonXPx = 100;
constexpr int kNewGameYPx = 100;
constexpr int kQuitYPx = 150;

// Takes the input since the last call: Up and Down put the pointer on the upper or the
// lower button, where it lights up; the choice of the first left press that went down
// over a button, kNoChoice when none did. enter is set when Enter was typed.
int readMenuInput(Controls& controls, WindowPointer& pointer, const Button& newGame,
                  const Button& quit, bool* enter) {
    int choice = kNoChoice;
    InputEvent e;
    while (controls.next(&e)) {
        if (e.kind == InputEvent::Kind::Key) {
            const MenuKey key = menuKeyOf(e.scancode);
            if (key == MenuKey::Upper) pointer.moveTo(newGame.cornerX(), newGame.cornerY());
            if (key == MenuKey::Lower) pointer.moveTo(quit.cornerX(), quit.cornerY());
            *enter = *enter || key == MenuKey::Choose;
        }
        const bool leftPress = e.kind == InputEvent::Kind::Press && e.button == InputEvent::kLeft;
        if (!leftPress || choice != kNoChoice) continue;
        if (newGame.contains(e.x, e.y)) choice = 1;
        if (quit.contains(e.x, e.y)) choice = 0;
    }
    return choice;
}

std::vector<ScoreRow> tableRows(Highscore& table) {
    std::vector<ScoreRow> rows;
    for (int rank = 0; rank < table.maxScores(); ++rank)
        rows.push_back({table.getName(rank), table.getScore(rank)});
    return rows;
}
}  // namespace

int do_menu(Controls& controls) {
    Sounds& sounds = controls.sound();
    WindowPointer pointer;
    showPointer(false);
    Bitmap& screenSurface = screenFrame();
    Bitmap work(kScreenWidthPx, kScreenHeightPx);
    work.fill(Bitmap::makeColor(kBackgroundRgb));
    Button newGame("New Game", kButtonXPx, kNewGameYPx, game_font);
    Button quit("Quit", kButtonXPx, kQuitYPx, game_font);
    Highscore table(scoreFileMade().c_str());

    for (const PlacedText& t : topTenTexts(tableRows(table), game_font))
        work.printf(t.x, t.y, t.color, game_font, "%s", t.text.c_str());
    work.Blit(0, 0, &screenSurface);
    present();
    showPointer(true);
    // Keys and presses made before the menu showed choose nothing.
    controls.dropAll();

    int choice = kNoChoice;
    bool redraw = true;
    bool newGameLit = false;
    bool quitLit = false;
    ScreenNote note;
    waitUntil([&] {
        bool enter = false;
        const int pressed = readMenuInput(controls, pointer, newGame, quit, &enter);
        note.update(sounds, screenSurface);
        // The library draws the pointer onto the screen and puts back what it covered
        // when it moves: a caption redrawn under it would keep pixels of its old look.
        if (redraw) {
            hidePointerWhileDrawing();
            newGame.Update(&screenSurface);
            quit.Update(&screenSurface);
            unhidePointer();
            present();
            redraw = false;
        }
        const int x = pointer.frameX();
        const int y = pointer.frameY();
        const bool onNewGame = newGame.Selected(x, y);
        redraw = onNewGame != newGameLit;
        if (onNewGame && !newGameLit) sounds.play(Sfx::ButtonLit);
        newGameLit = onNewGame;
        if (onNewGame && enter) {
            choice = 1;
        } else {
            const bool onQuit = quit.Selected(x, y);
            redraw = redraw || onQuit != quitLit;
            if (onQuit && !quitLit) sounds.play(Sfx::ButtonLit);
            quitLit = onQuit;
            if (onQuit && enter) choice = 0;
        }
        if (choice == kNoChoice) choice = pressed;
        if (choice != kNoChoice) sounds.play(Sfx::ButtonPressed);
        return choice != kNoChoice;
    });
    return choice == kNoChoice ? 0 : choice;
}
