#include "scores/score.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int scoreCompare(const void* a, const void* b) {
    const std::int32_t sa = static_cast<const ScoreRecord*>(a)->score;
    const std::int32_t sb = static_cast<const ScoreRecord*>(b)->score;
    // Compared, not subtracted: any two scores may meet.
    if (sa < sb) return -1;
    return sa > sb ? 1 : 0;
}

Highscore::Highscore(const char* fileName) : scores(), base(), file(fileName), rewrite(false) {
    bool plain;
    {
        // Leftovers are only safe to remove while no other copy is saving.
        const ScoreFile::Lock lock(file, std::chrono::steady_clock::now());
        if (lock.held()) file.removeLeftovers();
        fillDefaults(scores);
        plain = file.read(scores);
    }
    sortScores(scores);
    std::memcpy(base, scores, sizeof base);
    rewrite = !file.holds(scores);
    if (!plain) sync(ScoreFile::lockDeadline());
}

Highscore::~Highscore() {
    if (rewrite) sync(ScoreFile::lockDeadline());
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

bool Highscore::addScore(const char* name, int score, ScoreFile::Deadline lockBy) {
    ScoreRecord entry{};
    std::memcpy(entry.name, name, strnlen(name, sizeof entry.name - 1));
    entry.score = score;
    putEntry(scores, entry);
    sortScores(scores);
    return sync(lockBy);
}

namespace {

bool sameRecord(const ScoreRecord& a, const ScoreRecord& b) {
    return a.score == b.score && std::strcmp(a.name, b.name) == 0;
}

// The records of a that b does not hold, each record of b matching one of a.
std::vector<ScoreRecord> minus(const ScoreRecord* a, const ScoreRecord* b) {
    std::vector<ScoreRecord> left(a, a + ScoreFile::kFileRecords);
    for (int i = 0; i < ScoreFile::kFileRecords; ++i) {
        const auto match = std::find_if(left.begin(), left.end(),
                                        [&](const ScoreRecord& r) { return sameRecord(r, b[i]); });
        if (match != left.end()) left.erase(match);
    }
    return left;
}

}  // namespace

void Highscore::merge(const ScoreRecord* now, ScoreRecord* into) const {
    // This table less what the file lost since it was read, plus what it gained.
    std::vector<ScoreRecord> all(scores, scores + ScoreFile::kFileRecords);
    for (const ScoreRecord& gone : minus(base, now)) {
        const auto match = std::find_if(all.begin(), all.end(),
                                        [&](const ScoreRecord& r) { return sameRecord(r, gone); });
        if (match != all.end()) all.erase(match);
    }
    for (const ScoreRecord& gained : minus(now, base)) all.push_back(gained);
    // Best first, this table's entries before the file's among equal scores.
    std::stable_sort(all.begin(), all.end(),
                     [](const ScoreRecord& a, const ScoreRecord& b) { return a.score > b.score; });
    std::copy(all.begin(), all.begin() + ScoreFile::kFileRecords, into);
    sortScores(into);
}

// What lies in the file now merged with this table, written under the lock.
bool Highscore::sync(ScoreFile::Deadline lockBy) {
    const ScoreFile::Lock lock(file, lockBy);
    for (int round = 0; round < kMergeRounds; ++round) {
        ScoreRecord now[ScoreFile::kFileRecords];
        fillDefaults(now);
        file.read(now);
        sortScores(now);
        ScoreRecord merged[ScoreFile::kFileRecords];
        merge(now, merged);
        std::memcpy(scores, merged, sizeof scores);
        std::memcpy(base, now, sizeof base);
        if (file.holds(merged) || file.write(merged)) {
            std::memcpy(base, merged, sizeof base);
            rewrite = false;
            return true;
        }
        if (!file.changedMeanwhile()) return false;
    }
    return false;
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
