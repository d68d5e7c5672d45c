#include "shell/menu.h"

#include <allegro.h>

#include <vector>

#include "draw/bitmap.h"
#include "draw/layout.h"
#include "draw/button.h"
#include "draw/presenter.h"
#include "draw/pressqueue.h"
#include "scores/score.h"
#include "shell/soundnote.h"
#include "shell/paths.h"
#include "shell/startup.h"
#include "shell/toptentexts.h"
#include "shell/waiting.h"

namespace {
constexpr int kNoChoice = -1;
constexpr int kButtonXPx = 100;
constexpr int kNewGameYPx = 100;
constexpr int kQuitYPx = 150;

// Up and Down put the pointer on the upper or the lower button, where it lights up;
// true when Enter was typed.
bool readMenuKeys(const Button& upper, const Button& lower) {
    bool enter = false;
    while (keypressed()) {
        const int scancode = readkey() >> 8;
        if (scancode == KEY_UP || scancode == KEY_DOWN) {
            const Button& chosen = scancode == KEY_UP ? upper : lower;
            position_mouse(windowPointX(chosen.cornerX()), windowPointY(chosen.cornerY()));
        }
        enter = enter || scancode == KEY_ENTER || scancode == KEY_ENTER_PAD;
    }
    return enter;
}

// Takes the presses reported since the last call: the choice of the first left press
// that went down over a button, kNoChoice when none did.
int choiceOfPresses(const Button& newGame, const Button& quit) {
    int choice = kNoChoice;
    for (WindowPress p; libraryPresses().take(&p);) {
        const int x = framePointX(p.x);
        const int y = framePointY(p.y);
        if (choice != kNoChoice || p.button != kPressLeft) continue;
        if (newGame.contains(x, y)) choice = 1;
        if (quit.contains(x, y)) choice = 0;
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

int do_menu(Sounds& sounds) {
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
    clear_keybuf();
    // Presses made before the menu showed choose nothing.
    libraryPresses().clear();

    int choice = kNoChoice;
    bool redraw = true;
    bool newGameLit = false;
    bool quitLit = false;
    ScreenNote note;
    waitUntil([&] {
        sounds.pollMuteKey();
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
        const bool enter = readMenuKeys(newGame, quit);
        const int pressed = choiceOfPresses(newGame, quit);
        const int x = framePointX(mouse_x);
        const int y = framePointY(mouse_y);
        const bool onNewGame = newGame.Selected(x, y);
        redraw = onNewGame != newGameLit;
        if (onNewGame && !newGameLit) sounds.play(Sfx::ButtonLit);
        newGameLit = onNewGame;
        if (onNewGame && ((mouse_b & 1) || enter)) {
            choice = 1;
        } else {
            const bool onQuit = quit.Selected(x, y);
            redraw = redraw || onQuit != quitLit;
            if (onQuit && !quitLit) sounds.play(Sfx::ButtonLit);
            quitLit = onQuit;
            if (onQuit && ((mouse_b & 1) || enter)) choice = 0;
        }
        if (choice == kNoChoice) choice = pressed;
        if (choice != kNoChoice) sounds.play(Sfx::ButtonPressed);
        return choice != kNoChoice;
    });
    return choice == kNoChoice ? 0 : choice;
}
