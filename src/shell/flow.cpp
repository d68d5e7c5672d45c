#include "shell/flow.h"

#include <string>

#include "scores/score.h"
#include "shell/level.h"
#include "shell/menu.h"
#include "shell/nameentry.h"
#include "files/paths.h"
#include "platform/inputsource.h"

namespace {
constexpr int kStartLives = 3;

void playOneGame(Controls& controls) {
    Player player(kStartLives);
    bool over = false;
    while (!over) over = finishLevel(player, playGame(&player, controls));
    // The table is written back whole when it goes, also when the window was closed.
    Highscore table(scoreFileMade().c_str());
    if (closeRequested() || !table.eligible(player.getScore())) return;
    // A window closed during name entry keeps the score with the name typed so far.
    const std::string name = enterName(&player, controls);
    table.addScore(name.c_str(), player.getScore());
}
}  // namespace

bool finishLevel(Player& player, int result) {
    player.incLevel();
    if (player.getLives() != 0) player.incLives(1);
    return player.getLives() <= 0 || result != 0;
}

void runGames(Controls& controls) {
    int choice = 1;
    while (choice != 0 && !closeRequested()) {
        choice = do_menu(controls);
        if (choice == 1) playOneGame(controls);
    }
}
