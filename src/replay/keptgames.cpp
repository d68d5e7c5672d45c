#include "replay/keptgames.h"

#include <algorithm>
#include <chrono>

#include "files/paths.h"
#include "replay/keptrecords.h"
#include "report/report.h"
#include "scores/scorefile.h"

namespace {
constexpr const char* kDemoFile = "demo/demo.replay";

// The file's entries, the best first (the file keeps the lowest first).
std::vector<TableEntry> tableRanks(ScoreFile& file) {
    ScoreRecord records[ScoreFile::kFileRecords] = {};
    std::vector<TableEntry> ranks;
    if (!file.read(records)) return ranks;
    for (const ScoreRecord& r : records) ranks.push_back({r.name, r.score});
    std::stable_sort(ranks.begin(), ranks.end(),
                     [](const TableEntry& a, const TableEntry& b) { return a.score > b.score; });
    return ranks;
}
}  // namespace

void keepGame(const Record& record, ScoreFile::Deadline lockBy) {
    const std::string folder = gamePaths().replayFolder();
    ScoreFile file(gamePaths().scoreFile());
    // Two copies of the game would pick the same file name.
    const ScoreFile::Lock lock(file, lockBy);
    std::string why;
    if (keepRecord(folder, record, &why).empty())
        tell("cannot keep the game behind the score in " + shortPath(folder) + ": " + why,
             "cannot keep a game");
    tidyRecords(folder, tableRanks(file));
}

void removeLeftoverKeptGames() {
    ScoreFile file(gamePaths().scoreFile());
    // No copy keeps a game meanwhile: its temporary file would go. Start-up does not
    // wait for a copy that holds the lock; the temps go at a later start.
    const ScoreFile::Lock lock(file, std::chrono::steady_clock::now());
    if (lock.held()) removeLeftoverRecordTemps(gamePaths().replayFolder());
}

std::vector<std::string> keptGamesByRank(const std::vector<TableEntry>& ranks) {
    return recordsByRank(gamePaths().replayFolder(), ranks);
}

std::vector<std::string> gamesToShow() {
    ScoreFile file(gamePaths().scoreFile());
    std::vector<std::string> games;
    for (const std::string& path : keptGamesByRank(tableRanks(file)))
        if (!path.empty()) games.push_back(path);
    games.push_back(gamePaths().dataFile(kDemoFile));
    return games;
}
