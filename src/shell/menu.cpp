#include "shell/menu.h"

#include <allegro.h>

#include <vector>

#include "draw/bitmap.h"
#include "draw/button.h"
#include "scores/score.h"
#include "shell/paths.h"
#include "shell/startup.h"
#include "shell/toptentexts.h"
#include "shell/waiting.h"

namespace {
constexpr int kNoChoice = -1;

std::vector<ScoreRow> tableRows(Highscore& table) {
    std::vector<ScoreRow> rows;
    for (int rank = 0; rank < table.maxScores(); ++rank)
        rows.push_back({table.getName(rank), table.getScore(rank)});
    return rows;
}
}  // namespace

int do_menu() {
    show_mouse(nullptr);
    Bitmap screenSurface(screen);
    Bitmap work(kScreenWidthPx, kScreenHeightPx);
    work.fill(Bitmap::makeColor(16, 16, 64));
    Button newGame("New Game", 100, 100, game_font);
    Button quit("Quit", 100, 150, game_font);
    Highscore table(scoreFileMade().c_str());

    for (const PlacedText& t : topTenTexts(tableRows(table), game_font))
        work.printf(t.x, t.y, t.color, game_font, "%s", t.text.c_str());
    work.Blit(0, 0, &screenSurface);
    show_mouse(screen);

    int choice = kNoChoice;
    bool redraw = true;
    bool newGameLit = false;
    bool quitLit = false;
    waitUntil([&] {
        // The library draws the pointer onto the screen and puts back what it covered
        // when it moves: a caption redrawn under it would keep pixels of its old look.
        if (redraw) {
            scare_mouse();
            newGame.Update(&screenSurface);
            quit.Update(&screenSurface);
            unscare_mouse();
            redraw = false;
        }
        const int x = mouse_x;
        const int y = mouse_y;
        const bool onNewGame = newGame.Selected(x, y);
        redraw = onNewGame != newGameLit;
        newGameLit = onNewGame;
        if (onNewGame && (mouse_b & 1)) {
            choice = 1;
        } else {
            const bool onQuit = quit.Selected(x, y);
            redraw = redraw || onQuit != quitLit;
            quitLit = onQuit;
            if (onQuit && (mouse_b & 1)) choice = 0;
        }
        return choice != kNoChoice;
    });
    return choice == kNoChoice ? 0 : choice;
}
