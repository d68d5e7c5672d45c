#pragma once

#include <string>

struct ScoreRecord;

// The score file: exactly kFileRecords records of kNameBytes name bytes and a
// little-endian signed 32-bit score. Reads whatever lies at its path without
// trusting it and replaces it atomically, so a crash leaves the old table or the
// new one. Anything found there that could not be read as a whole table is kept
// beside it as "<path>.bad" (or .bad1, .bad2, ... when taken) before it is replaced.
class ScoreFile {
public:
    static constexpr int kFileRecords = 10;
    static constexpr int kNameBytes = 256;
    static constexpr int kRecordBytes = kNameBytes + 4;
    static constexpr int kFileBytes = kFileRecords * kRecordBytes;

    explicit ScoreFile(std::string path);
    ScoreFile& operator=(const ScoreFile&) = delete;

    // Returns false when no plain file lies at the path (nothing, a folder, a pipe,
    // a device). Otherwise copies every whole record the file holds into the first
    // elements of records (an array of kFileRecords), leaves the rest untouched and
    // returns true, also when the file could not be opened. Names come back cut at
    // 255 bytes with only zero bytes behind them.
    bool read(ScoreRecord* records);

    // Replaces the file with the kFileRecords records, names followed by zero bytes.
    // On failure the old file stays as it was, one line goes to stderr (only the
    // first failure of this object is reported) and false is returned.
    bool write(const ScoreRecord* records);

private:
    bool replace(const unsigned char* bytes);
    bool keepAside();
    void reportFailure(const char* what, int errnum);

    std::string path;
    // What lies at the path was not read as a whole table: keep it before replacing it.
    bool mustKeep;
    bool reported;
};
