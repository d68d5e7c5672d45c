#pragma once

#include <string>
#include <vector>

#include "replay/record.h"
#include "replay/recordnames.h"
#include "scores/scorefile.h"

// The games behind the Top 10, kept as records in the player's replay folder.

// Keeps record, whose score has just entered the table, and removes the records of
// scores that fell out of it. A record that cannot be written costs only itself, with
// one line on stderr. Waits for the score folder's lock until lockBy at most.
void keepGame(const Record& record, ScoreFile::Deadline lockBy);

// Removes the temporary files of records that a copy of the game killed while keeping
// a game left behind, as the score table's are at start.
void removeLeftoverKeptGames();

// For each rank of the table (best first), the path of its kept game, "" for none.
std::vector<std::string> keptGamesByRank(const std::vector<TableEntry>& ranks);

// What the menu plays by itself when left alone, the first that plays: the kept games,
// best first, then the demo that comes with the game's data.
std::vector<std::string> gamesToShow();
