#pragma once

#include <string>
#include <vector>

#include "replay/record.h"
#include "replay/recordnames.h"

// The records kept beside the Top 10 in one folder, named as recordnames.h says. Two
// copies of the game must not keep or tidy at once (they could pick the same sequence
// number): call these while holding the score table's ScoreFile::Lock.

// The names of the plain files in folder that are named as records, sorted; empty when
// the folder is missing or cannot be read.
std::vector<std::string> recordFilesIn(const std::string& folder);

// Writes record as a new file of its name and score in folder, made (mode 0700) when
// missing. Returns its path, or "" with the reason in why.
std::string keepRecord(const std::string& folder, const Record& record, std::string* why);

// For each rank of ranks (best first), the path of its record in folder, touching
// nothing: "" for none, and for a record that does not read or whose own name and
// score are not the rank's.
std::vector<std::string> recordsByRank(const std::string& folder,
                                       const std::vector<TableEntry>& ranks);

// Removes the records of folder that belong to no entry of ranks (best first) and
// returns what recordsByRank does. Only files the game made go: plain files of one
// link that start as a record. A folder that is a link loses nothing: it may lead to
// another table's records or a stranger's files.
std::vector<std::string> tidyRecords(const std::string& folder,
                                     const std::vector<TableEntry>& ranks);

// Removes the temporary files of records whose writing was killed before its rename;
// nothing from a folder that is a link.
void removeLeftoverRecordTemps(const std::string& folder);
