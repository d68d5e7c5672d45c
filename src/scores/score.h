#pragma once

#include <cstdint>

#include "scores/scorefile.h"

// qsort order of ScoreRecord: -1, 0 or 1 as a's score is below, equal to or above b's.
int scoreCompare(const void* a, const void* b);

// The ten best scores, kept in the score file "score.kvd" in the working folder.
// Rank 0 is the best. Every table reads the file afresh when made. It writes only
// what changed: after addScore, it re-reads the file under a lock and merges it with
// this table, by score, so every entry saved meanwhile by another copy of the game
// that still ranks in the best ten stays, whichever copy saves last. A file that
// cannot be written costs only the new entry.
class Highscore {
public:
    // Reads the table at fileName without waiting for another copy that holds the lock
    // (a save replaces the file in one step, so the read sees one whole table); when no
    // plain file lies there, starts from the default table ("Yo mama" with 0 to 405000)
    // and writes it.
    explicit Highscore(const char* fileName = "score.kvd");
    // Rewrites a file that held the table in another form (damaged, unsorted).
    ~Highscore();
    Highscore(const Highscore&) = delete;
    Highscore& operator=(const Highscore&) = delete;

    int maxScores() const { return ScoreFile::kFileRecords; }
    // Name and score of rank 0 (best) to maxScores() - 1; "" and 0 for other ranks.
    const char* getName(int rank) const;
    int getScore(int rank) const;
    // Whether score would enter the table: it is at least the lowest stored score.
    bool eligible(int score) const;
    // Replaces the lowest entry with name (at most 255 bytes are kept) and score,
    // without checking eligibility, then sorts and saves. The table then shows the
    // file as saved, entries of other copies included (those ranking above the new
    // entry may push it out). Waits for the lock until lockBy at most. False when the
    // file could not be written (said in one line).
    bool addScore(const char* name, int score,
                  ScoreFile::Deadline lockBy = ScoreFile::lockDeadline());

private:
    // A copy that gave up waiting for the lock may save between a read and a write:
    // read and merge again, a few times at most.
    static constexpr int kMergeRounds = 5;

    static void fillDefaults(ScoreRecord* into);
    void merge(const ScoreRecord* now, ScoreRecord* into) const;
    bool sync(ScoreFile::Deadline lockBy);
    static void putEntry(ScoreRecord* into, const ScoreRecord& entry);
    static void sortScores(ScoreRecord* records);
    static ScoreRecord defaultRecord(int index);

    ScoreRecord scores[ScoreFile::kFileRecords];
    // The file as this table last read or wrote it: what another copy changed since
    // is what the file differs from it by.
    ScoreRecord base[ScoreFile::kFileRecords];
    ScoreFile file;
    // The file held the table in another form than it is written.
    bool rewrite;
};
