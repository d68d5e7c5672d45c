#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How the records kept beside the Top 10 are named, so that each table entry finds its
// own although the score file holds only names and scores (and cannot change).
//
// A record's file is "<score>_<name hash>_<sequence>.replay": the score in decimal, the
// FNV-1a 64-bit hash of the name's bytes in 16 lower-case hex digits (a name may hold
// any character, a slash too), and a sequence number that tells apart the games of one
// name and score: one past the highest in the folder for that pair, so a higher number
// is a later game. Only names in exactly this form are taken as records; other files
// are left alone. The name in the file name is only a locator: the record's own name
// and score, checked when it is read, are the truth (two names may share a hash).
//
// Matching the table to the folder: the entries of one name and score, best rank
// first, take the records of that pair oldest first. When that pair has more records
// than entries, the newest are kept, since a later equal score is the one that enters
// the table (it replaces the lowest entry, the equal older one included); the others
// are unclaimed. Entries beyond the records have none.

// What the score table shows of an entry.
struct TableEntry {
    std::string name;
    std::int32_t score;
};

std::string recordFileName(const std::string& name, std::int32_t score, std::uint32_t sequence);

// Whether fileName is in exactly the form recordFileName gives.
bool isRecordFileName(const std::string& fileName);

// The file name for a new record of name and score in a folder holding fileNames; ""
// when that pair's sequence numbers ran out.
std::string newRecordFileName(const std::vector<std::string>& fileNames, const std::string& name,
                              std::int32_t score);

struct RecordMatch {
    // For each rank of the table, the file name of its record, "" for none.
    std::vector<std::string> byRank;
    // Records of no entry, in sorted order: to be removed.
    std::vector<std::string> unclaimed;
};

// Matches the table's entries (best first) to the file names found in the folder.
RecordMatch matchRecords(const std::vector<TableEntry>& ranks,
                         const std::vector<std::string>& fileNames);
