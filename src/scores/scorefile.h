#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

struct ScoreRecord;

// The score file: exactly kFileRecords records of kNameBytes name bytes and a
// little-endian signed 32-bit score. Reads whatever lies at its path without
// trusting it and replaces it atomically, so a crash leaves the old table or the
// new one. Anything found there that could not be read as a whole table is kept
// beside it as "<path>.bad" (or .bad1, .bad2, ... when taken) before it is replaced.
// A path that is a link to a plain file is written through to that file.
class ScoreFile {
public:
    static constexpr int kFileRecords = 10;
    static constexpr int kNameBytes = 256;
    static constexpr int kRecordBytes = kNameBytes + 4;
    static constexpr int kFileBytes = kFileRecords * kRecordBytes;

    // The moment a wait for the lock ends.
    using Deadline = std::chrono::steady_clock::time_point;
    // The deadline of one action of the player from now: about two seconds for the lock
    // in all, however many files the action saves while another holder keeps it.
    static Deadline lockDeadline();

    // An advisory lock on the folder of the file (of the link's target), held while
    // alive, so that two copies of the game never read and write the table at once.
    // Waits for another holder until giveUp at most (tries once when it has passed),
    // then goes on without it: write() then finds out whether the holder saved meanwhile.
    class Lock {
    public:
        Lock(const ScoreFile& file, Deadline giveUp);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        bool held() const { return fd >= 0; }

    private:
        int fd;
    };

    // Decodes the first size bytes of a score file into records (an array of
    // kFileRecords): every whole record among them, the rest left untouched. Names
    // come back cut at 255 bytes with only zero bytes behind them. True when the bytes
    // are exactly one table whose names all end in a zero byte. Touches nothing else.
    static bool decodeTable(const unsigned char* bytes, std::size_t size, ScoreRecord* records);

    explicit ScoreFile(std::string path);
    ScoreFile& operator=(const ScoreFile&) = delete;

    // Returns false when no plain file lies at the path (nothing, a folder, a pipe,
    // a device). Otherwise copies every whole record the file holds into the first
    // elements of records (an array of kFileRecords), leaves the rest untouched and
    // returns true, also when the file could not be opened. Names come back cut at
    // 255 bytes with only zero bytes behind them.
    bool read(ScoreRecord* records);

    // Whether the file, as the last read found it, is exactly these records.
    bool holds(const ScoreRecord* records) const;

    // Removes temporary files that a writer killed mid-save left behind. Only safe
    // while a held Lock keeps every other writer out.
    void removeLeftovers() const;

    // Replaces the file with the kFileRecords records, names followed by zero bytes.
    // A read-only file is left alone. When the folder refuses a new file, or refuses
    // to replace one (a sticky folder), but the file itself is writable, it is
    // overwritten in place instead. On failure the old file stays as it was, one line
    // goes to stderr and false is returned; but when the file changed since the last
    // read (a copy that gave up waiting for the lock saved meanwhile), nothing is
    // written or said, false is returned and changedMeanwhile() is true.
    bool write(const ScoreRecord* records);
    bool changedMeanwhile() const { return changed; }

private:
    std::string target() const;
    bool replace(const std::string& to, const unsigned char* bytes);
    enum class Placed { Done, AnotherTableThere, Failed };
    // Puts the written temp in to's place (fileThere: a plain file is there to
    // replace), unless what is there is no longer what was last read. Failed leaves
    // the reason in errno.
    Placed putInPlace(const std::string& temp, const std::string& to, bool fileThere);
    // whyNotReplaced: why the file could not be replaced, said first if this fails too.
    bool writeInPlace(const std::string& to, const unsigned char* bytes,
                      const std::string& whyNotReplaced);
    bool keepAside(const std::string& to);
    void reportFailure(const std::string& what, int errnum) const;
    bool changedSinceRead();

    std::string path;
    // What lies at the path was not read as a whole table: keep it before replacing it.
    bool mustKeep;
    // The bytes of the last read, when a plain file was read whole.
    std::string found;
    // What the last read found at the path, to tell whether it changed since.
    std::string lastSeen;
    bool changed;
};

// One entry of the table: a name of at most 255 bytes ended by a zero byte (any
// bytes, UTF-8 included) and its score.
struct ScoreRecord {
    char name[ScoreFile::kNameBytes];
    std::int32_t score;
};
