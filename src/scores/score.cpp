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

Highscore::Highscore(const char* fileName) : scores(), file(fileName) {
    if (readScores())
        sortScores();
    else
        createList();
}

Highscore::~Highscore() {
    sortScores();
    sync();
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
    int lowest = 0;
    for (int i = 1; i < maxScores(); ++i)
        if (scores[i].score < scores[lowest].score) lowest = i;
    ScoreRecord& r = scores[lowest];
    std::memset(r.name, 0, sizeof r.name);
    std::memcpy(r.name, name, strnlen(name, sizeof r.name - 1));
    r.score = score;
    sortScores();
    sync();
}

void Highscore::sync() { file.write(scores); }

// Whole records found in the file overwrite the default entries at their places;
// the rest of the table keeps the defaults.
bool Highscore::readScores() {
    for (int i = 0; i < maxScores(); ++i) scores[i] = defaultRecord(i);
    return file.read(scores);
}

void Highscore::createList() {
    for (int i = 0; i < maxScores(); ++i) scores[i] = defaultRecord(i);
    sortScores();
    sync();
}

void Highscore::sortScores() { std::qsort(scores, maxScores(), sizeof(ScoreRecord), scoreCompare); }

ScoreRecord Highscore::defaultRecord(int index) {
    ScoreRecord r{};
    std::snprintf(r.name, sizeof r.name, "%s", "Yo mama");
    r.score = index * index * 5000;
    return r;
}
