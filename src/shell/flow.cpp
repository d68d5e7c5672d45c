#include "shell/flow.h"

#include <ctime>
#include <optional>
#include <random>
#include <string>

#include "files/paths.h"
#include "platform/inputsource.h"
#include "rules/gamerun.h"
#include "replay/recording.h"
#include "scores/score.h"
#include "replay/keptgames.h"
#include "shell/level.h"
#include "shell/menu.h"
#include "shell/nameentry.h"
#include "shell/nameinprogress.h"
#include "shell/options.h"
#include "shell/watch.h"

namespace {
// Each game's seed of play: drawn from the clock at the first game, so that a run
// started at the same moment plays the same games.
std::uint32_t nextGameSeed() {
    static std::mt19937 seeds(static_cast<std::uint32_t>(std::time(nullptr)));
    return seeds();
}

void playOneGame(Sounds& sounds) {
    GameRun run(nextGameSeed());
    while (playLevel(run, sounds)) {
    }
    const int score = run.player().getScore();
    // The table is written back whole when it goes, also when the window was closed.
    Highscore table(scoreFileMade().c_str());
    if (closeRequested() || !table.eligible(score)) return;
    // A window closed during name entry keeps the score with the name typed so far; a
    // display lost meanwhile, too.
    NameInProgress naming(score, recordable(run) ? std::optional<Record>(recordOf(run, gameVersion(), ""))
                                                 : std::nullopt);
    const std::string name = enterName(&run.player(), sounds,
                                       [&](const std::string& typed) { naming.typed(typed); });
    naming.save(table, name);
}

// The menu left alone: a game that fails gives way to the next one.
void showByItself(Sounds& sounds) {
    for (const std::string& path : gamesToShow())
        if (closeRequested() || watchGame(path, sounds, true) != Watched::Failed) return;
}
}  // namespace

void runGames(Sounds& sounds, const std::string& firstReplay, int idleSeconds) {
    removeLeftoverKeptGames();
    if (!firstReplay.empty()) watchGame(firstReplay, sounds, false);
    while (!closeRequested()) {
        const MenuChoice choice = do_menu(sounds, idleSeconds);
        switch (choice.result) {
            case kMenuQuit: return;
            case kMenuNewGame: playOneGame(sounds); break;
            case kMenuWatch: watchGame(choice.record, sounds, false); break;
            case kMenuShowByItself: showByItself(sounds); break;
        }
    }
}
