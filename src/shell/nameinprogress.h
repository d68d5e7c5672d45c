#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "replay/record.h"
#include "scores/score.h"
#include "scores/scorefile.h"

// A score being named goes into the table exactly once, its game kept beside it: with
// the name entered, or with the name typed so far when the display is lost meanwhile
// (then from the thread that found it lost, while the main thread may be anywhere,
// even leaving this object: going waits for those last words to end).
class NameInProgress {
public:
    // game: the record behind the score, to be kept under the name it gets; none when
    // the game was too long to keep.
    NameInProgress(int score, std::optional<Record> game);
    ~NameInProgress();
    NameInProgress(const NameInProgress&) = delete;
    NameInProgress& operator=(const NameInProgress&) = delete;

    // The name as typed so far.
    void typed(const std::string& name);
    // Saves the entered name into table, unless the last words did already.
    void save(Highscore& table, const std::string& name);

private:
    void keepNamedGame(const std::string& name, ScoreFile::Deadline lockBy);
    void keepTypedName();

    const int score;
    std::optional<Record> game;
    std::mutex mutex;
    std::string typedSoFar;
    std::atomic<bool> claimed{false};
    std::atomic<bool> saved{false};
};
