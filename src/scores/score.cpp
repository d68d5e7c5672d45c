#include "scores/score.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int scoreCompare(const void* a, const void* b) {
    const std::int32_t sa = static_cast<const ScoreRecord*>(a)->score;
    const std::int32_t sb = static_cast<const ScoreRecord*>(b)->score;
    // Compared, not subtracted: any two scores may meet.
    if (sa < sb) return -1;
    return sa > sb ? 1 : 0;
}

Highscore::Highscore(const char* fileName) : scores(), file(fileName), added(), rewrite(false) {
    bool plain;
    {
        const ScoreFile::Lock lock(file);
        if (lock.held()) file.removeLeftovers();
        fillDefaults(scores);
        plain = file.read(scores);
    }
    sortScores(scores);
    rewrite = !file.holds(scores);
    if (!plain) sync();
}

Highscore::~Highscore() {
    if (rewrite) sync();
}

const char* Highscore::getName(int rank) const {
    if (rank < 0 || rank >= maxScores()) return "";
    return scores[maxScores() - 1 - rank].name;
}

int Highscore::getScore(int rank) const {
    if (rank < 0 || rank >= maxScores()) return 0;
    return scores[maxScores() - 1 - rank].score;
}

bool Highscore::eligible(int score) const {
    for (const ScoreRecord& r : scores)
        if (r.score <= score) return true;
    return false;
}

void Highscore::addScore(const char* name, int score) {
    ScoreRecord entry{};
    std::memcpy(entry.name, name, strnlen(name, sizeof entry.name - 1));
    entry.score = score;
    added.push_back(entry);
    putEntry(scores, entry);
    sortScores(scores);
    sync();
}

// What lies in the file now, with this table's new entries put in as addScore would.
void Highscore::sync() {
    const ScoreFile::Lock lock(file);
    ScoreRecord merged[ScoreFile::kFileRecords];
    fillDefaults(merged);
    file.read(merged);
    for (const ScoreRecord& entry : added) putEntry(merged, entry);
    sortScores(merged);
    std::memcpy(scores, merged, sizeof scores);
    if (file.holds(merged) || file.write(merged)) {
        added.clear();
        rewrite = false;
    }
}

void Highscore::fillDefaults(ScoreRecord* into) {
    // Whole records found in the file overwrite these at their places.
    for (int i = 0; i < ScoreFile::kFileRecords; ++i) into[i] = defaultRecord(i);
}

void Highscore::putEntry(ScoreRecord* into, const ScoreRecord& entry) {
    int lowest = 0;
    for (int i = 1; i < ScoreFile::kFileRecords; ++i)
        if (into[i].score < into[lowest].score) lowest = i;
    into[lowest] = entry;
}

void Highscore::sortScores(ScoreRecord* records) {
    std::qsort(records, ScoreFile::kFileRecords, sizeof(ScoreRecord), scoreCompare);
}

ScoreRecord Highscore::defaultRecord(int index) {
    ScoreRecord r{};
    std::snprintf(r.name, sizeof r.name, "%s", "Yo mama");
    r.score = index * index * 5000;
    return r;
}
