#include "shell/flow.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "files/paths.h"
#include "platform/inputsource.h"
#include "platform/signals.h"
#include "rules/gamerun.h"
#include "replay/recording.h"
#include "scores/score.h"
#include "replay/keptgames.h"
#include "shell/level.h"
#include "shell/menu.h"
#include "shell/nameentry.h"
#include "shell/options.h"
#include "shell/watch.h"

namespace {
// How long the lost display's last words wait for a save the main thread has begun.
constexpr std::chrono::seconds kSaveBoundS{3};

// A score being named goes into the table exactly once, its game kept beside it: with
// the name entered, or with the name typed so far when the display is lost meanwhile
// (then from the thread that found it lost, while the main thread may be anywhere).
class NameInProgress {
public:
    // game: the record behind the score, to be kept under the name it gets; none when
    // the game was too long to keep.
    NameInProgress(int score, std::optional<Record> game) : score(score), game(std::move(game)) {
        setLastWords([this] { keepTypedName(); });
    }
    ~NameInProgress() { setLastWords(nullptr); }
    NameInProgress(const NameInProgress&) = delete;
    NameInProgress& operator=(const NameInProgress&) = delete;

    void typed(const std::string& name) {
        const std::lock_guard<std::mutex> lock(mutex);
        typedSoFar = name;
    }

    // Saves the entered name into table, unless the last words did already.
    void save(Highscore& table, const std::string& name) {
        if (claimed.exchange(true)) return;
        // One wait for another copy's lock for the score and its game together: the
        // player waits on both.
        const ScoreFile::Deadline lockBy = ScoreFile::lockDeadline();
        if (table.addScore(name.c_str(), score, lockBy)) keepNamedGame(name, lockBy);
        saved = true;
    }

private:
    // After the score is in the table: the game is kept only beside an entry. A score
    // that could not be saved has no game kept either, and one line said why.
    void keepNamedGame(const std::string& name, ScoreFile::Deadline lockBy) {
        if (!game) return;
        game->name = name;
        keepGame(*game, lockBy);
    }

    void keepTypedName() {
        if (claimed.exchange(true)) {
            // The main thread is saving: the game may end only once the file is whole.
            const auto until = std::chrono::steady_clock::now() + kSaveBoundS;
            while (!saved && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return;
        }
        std::string name;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            name = typedSoFar;
        }
        Highscore table(scoreFileMade().c_str());
        const ScoreFile::Deadline lockBy = ScoreFile::lockDeadline();
        if (table.addScore(name.c_str(), score, lockBy)) keepNamedGame(name, lockBy);
    }

    const int score;
    std::optional<Record> game;
    std::mutex mutex;
    std::string typedSoFar;
    std::atomic<bool> claimed{false};
    std::atomic<bool> saved{false};
};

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
        switch (choice.kind) {
            case MenuChoice::Kind::Quit: return;
            case MenuChoice::Kind::NewGame: playOneGame(sounds); break;
            case MenuChoice::Kind::Watch: watchGame(choice.record, sounds, false); break;
            case MenuChoice::Kind::ShowByItself: showByItself(sounds); break;
        }
    }
}
