#include "shell/menu.h"

#include <allegro.h>

#include <vector>

#include "draw/bitmap.h"
#include "draw/button.h"
#include "scores/score.h"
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
    Highscore table;

    for (const PlacedText& t : topTenTexts(tableRows(table), game_font))
        work.printf(t.x, t.y, t.color, game_font, "%s", t.text.c_str());
    work.Blit(0, 0, &screenSurface);
    show_mouse(screen);

    int choice = kNoChoice;
    waitUntil([&] {
        newGame.Update(&screenSurface);
        quit.Update(&screenSurface);
        const int x = mouse_x;
        const int y = mouse_y;
        if (newGame.Selected(x, y) && (mouse_b & 1)) choice = 1;
        else if (quit.Selected(x, y) && (mouse_b & 1)) choice = 0;
        return choice != kNoChoice;
    });
    return choice == kNoChoice ? 0 : choice;
}
