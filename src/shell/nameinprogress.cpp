#include "shell/nameinprogress.h"

#include <chrono>
#include <thread>
#include <utility>

#include "files/paths.h"
#include "platform/signals.h"
#include "replay/keptgames.h"

namespace {
// How long the lost display's last words wait for a save the main thread has begun.
constexpr std::chrono::seconds kSaveBoundS{3};
}  // namespace

NameInProgress::NameInProgress(int score, std::optional<Record> game)
    : score(score), game(std::move(game)) {
    setLastWords([this] { keepTypedName(); });
}

// Waits for last words already running: the game ends within them.
NameInProgress::~NameInProgress() { setLastWords(nullptr); }

void NameInProgress::typed(const std::string& name) {
    const std::lock_guard<std::mutex> lock(mutex);
    typedSoFar = name;
}

void NameInProgress::save(Highscore& table, const std::string& name) {
    if (claimed.exchange(true)) return;
    // One wait for another copy's lock for the score and its game together: the
    // player waits on both.
    const ScoreFile::Deadline lockBy = ScoreFile::lockDeadline();
    if (table.addScore(name.c_str(), score, lockBy)) keepNamedGame(name, lockBy);
    saved = true;
}

// After the score is in the table: the game is kept only beside an entry. A score
// that could not be saved has no game kept either, and one line said why.
void NameInProgress::keepNamedGame(const std::string& name, ScoreFile::Deadline lockBy) {
    if (!game) return;
    game->name = name;
    keepGame(*game, lockBy);
}

void NameInProgress::keepTypedName() {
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
