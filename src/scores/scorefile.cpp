#include "scores/scorefile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "files/wholefile.h"
#include "report/report.h"

namespace {

constexpr int kMaxKeptFiles = 1000;
constexpr int kTempNameTries = 100;
constexpr auto kLockWait = std::chrono::seconds(2);
constexpr auto kLockPoll = std::chrono::milliseconds(10);

// Stops early only at the end of the file or on an error; returns the bytes read.
size_t readFully(int fd, unsigned char* buf, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buf + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

// Returns false when the name held no zero byte and had to be cut at 255 bytes.
bool decode(const unsigned char* in, ScoreRecord& out) {
    const void* zero = std::memchr(in, 0, ScoreFile::kNameBytes);
    const size_t length =
        zero ? static_cast<const unsigned char*>(zero) - in : ScoreFile::kNameBytes - 1;
    std::memset(out.name, 0, sizeof out.name);
    std::memcpy(out.name, in, length);
    const unsigned char* s = in + ScoreFile::kNameBytes;
    const std::uint32_t bits = std::uint32_t{s[0]} | std::uint32_t{s[1]} << 8 |
                               std::uint32_t{s[2]} << 16 | std::uint32_t{s[3]} << 24;
    std::memcpy(&out.score, &bits, sizeof bits);
    return zero != nullptr;
}

void encode(const ScoreRecord& in, unsigned char* out) {
    // Zeros behind the name: no stale bytes of an older name reach the file.
    std::memset(out, 0, ScoreFile::kNameBytes);
    std::memcpy(out, in.name, strnlen(in.name, ScoreFile::kNameBytes - 1));
    std::uint32_t bits;
    std::memcpy(&bits, &in.score, sizeof bits);
    unsigned char* s = out + ScoreFile::kNameBytes;
    for (int i = 0; i < 4; ++i) s[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Writes the whole buffer from the start of the file, whatever the file's offset.
bool writeFullyAt(int fd, const unsigned char* buf, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, buf + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// What lies at path, in a form that tells any change: its kind, and the bytes of a
// plain file up to one more than a table. Never blocks on a pipe.
std::string snapshot(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? "none" : "closed";
    struct stat st;
    std::string seen = "other";
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        unsigned char bytes[ScoreFile::kFileBytes + 1];
        seen = "file:" + std::string(reinterpret_cast<const char*>(bytes),
                                     readFully(fd, bytes, sizeof bytes));
    }
    close(fd);
    return seen;
}

std::string baseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Letters and digits that no two temporary files of this process or another share
// for long: the name is only a guess, the exclusive open decides.
std::string tempSuffix() {
    static std::atomic<unsigned> counter{0};
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    unsigned long long bits = static_cast<unsigned long long>(now) * 6364136223846793005ULL +
                              static_cast<unsigned long long>(getpid()) * 1442695040888963407ULL +
                              counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL;
    std::string suffix;
    for (int i = 0; i < kTempSuffixChars; ++i) {
        suffix += kChars[bits % (sizeof kChars - 1)];
        bits /= sizeof kChars - 1;
        bits ^= bits << 13;
    }
    return suffix;
}

// Root may write anything; a file with no write bit is still meant to be left alone.
bool writable(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
}

}  // namespace

ScoreFile::Deadline ScoreFile::lockDeadline() { return std::chrono::steady_clock::now() + kLockWait; }

// Bounded: a copy stopped while holding the lock must not freeze this one.
ScoreFile::Lock::Lock(const ScoreFile& file, Deadline giveUp) : fd(-1) {
    const int folder =
        open(folderOf(file.target()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    while (flock(folder, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= giveUp) {
            close(folder);
            return;
        }
        std::this_thread::sleep_for(kLockPoll);
    }
    fd = folder;
}

ScoreFile::Lock::~Lock() {
    if (fd >= 0) close(fd);
}

bool ScoreFile::decodeTable(const unsigned char* bytes, std::size_t size, ScoreRecord* records) {
    const size_t whole = std::min<size_t>(size / kRecordBytes, kFileRecords);
    bool intact = size == kFileBytes;
    for (size_t i = 0; i < whole; ++i)
        intact = decode(bytes + i * kRecordBytes, records[i]) && intact;
    return intact;
}

ScoreFile::ScoreFile(std::string path)
    : path(std::move(path)), mustKeep(false), found(), lastSeen(), changed(false) {}

std::string ScoreFile::target() const {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string to(resolved);
    std::free(resolved);
    return to;
}

bool ScoreFile::read(ScoreRecord* records) {
    mustKeep = false;
    found.clear();
    // Non-blocking, so that a pipe of that name cannot stall the menu.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    lastSeen = fd < 0 ? (errno == ENOENT ? "none" : "closed") : "other";
    struct stat st;
    if (fd < 0) {
        if (lstat(path.c_str(), &st) != 0) return false;
        mustKeep = true;
        return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        mustKeep = true;
        return false;
    }
    // One byte more than a table, to tell a longer file from a whole one.
    unsigned char bytes[kFileBytes + 1];
    const size_t got = readFully(fd, bytes, sizeof bytes);
    close(fd);
    lastSeen = "file:" + std::string(reinterpret_cast<const char*>(bytes), got);
    const bool intact = decodeTable(bytes, got, records);
    if (intact)
        found.assign(reinterpret_cast<const char*>(bytes), kFileBytes);
    else
        mustKeep = true;
    return true;
}

bool ScoreFile::holds(const ScoreRecord* records) const {
    if (found.size() != static_cast<size_t>(kFileBytes)) return false;
    unsigned char bytes[kFileBytes];
    for (int i = 0; i < kFileRecords; ++i) encode(records[i], bytes + i * kRecordBytes);
    return std::memcmp(bytes, found.data(), kFileBytes) == 0;
}

void ScoreFile::removeLeftovers() const {
    const std::string to = target();
    const std::string base = baseOf(to);
    removeLeftoverTemps(folderOf(to), [&](const std::string& name) { return name == base; });
}

bool ScoreFile::write(const ScoreRecord* records) {
    changed = false;
    unsigned char bytes[kFileBytes];
    for (int i = 0; i < kFileRecords; ++i) encode(records[i], bytes + i * kRecordBytes);
    const std::string to = target();
    struct stat st;
    if (!mustKeep && stat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !writable(to, st)) {
        reportFailure(to + " is read-only; left it as it is", 0);
        return false;
    }
    return replace(to, bytes);
}

bool ScoreFile::replace(const std::string& to, const unsigned char* bytes) {
    // A unique name, opened exclusively: nothing left under any name can be written
    // through or block the save.
    std::string temp;
    int fd = -1;
    for (int i = 0; i < kTempNameTries && fd < 0; ++i) {
        temp = to + kTempInfix + tempSuffix();
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    struct stat st;
    const bool plainTarget = !mustKeep && stat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (fd < 0) {
        const int err = errno;
        const std::string why =
            "cannot create a new file in " + shortPath(folderOf(to)) + ": " + std::strerror(err);
        if (plainTarget) return !changedSinceRead() && writeInPlace(to, bytes, why);
        reportFailure(why, 0);
        return false;
    }
    std::string failed;
    int err = 0;
    // The table keeps the permissions it had.
    if (plainTarget && fchmod(fd, st.st_mode & 07777) != 0) {
        failed = "cannot set the permissions of " + temp;
        err = errno;
    }
    if (failed.empty() && (!writeFullyAt(fd, bytes, kFileBytes) || fsync(fd) != 0)) {
        failed = "cannot write " + temp;
        err = errno;
    }
    if (close(fd) != 0 && failed.empty()) {
        failed = "cannot write " + temp;
        err = errno;
    }
    // What is kept aside must be what was read: a copy that gave up waiting for the
    // lock may have saved meanwhile, and its table is merged before this one goes in.
    if (failed.empty() && mustKeep && changedSinceRead()) {
        unlink(temp.c_str());
        return false;
    }
    if (failed.empty() && mustKeep && !keepAside(to)) {
        failed = "cannot move the unreadable " + to + " aside";
        err = errno;
    }
    const Placed placed = failed.empty() ? putInPlace(temp, to, plainTarget) : Placed::Failed;
    if (placed == Placed::AnotherTableThere) {
        unlink(temp.c_str());
        return false;
    }
    if (failed.empty() && placed == Placed::Failed) {
        // A sticky folder keeps another owner's file from being replaced, not written.
        if ((errno == EPERM || errno == EACCES) && plainTarget && writable(to, st)) {
            const int err = errno;
            const std::string why =
                "cannot replace " + shortPath(to) + " with a new file: " + std::strerror(err);
            unlink(temp.c_str());
            return !changedSinceRead() && writeInPlace(to, bytes, why);
        }
        failed = "cannot rename " + temp;
        err = errno;
    }
    if (!failed.empty()) {
        unlink(temp.c_str());
        reportFailure(failed, err);
        return false;
    }
    syncFolderOf(to);
    return true;
}

ScoreFile::Placed ScoreFile::putInPlace(const std::string& temp, const std::string& to,
                                        bool fileThere) {
    // The table there and the new one swap places in one step, and the one that comes
    // out must be the one last read: a copy that gave up waiting for the lock may have
    // saved in between, however late in this save, and its table is swapped back.
    if (fileThere) {
        if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
            if (snapshot(temp) == lastSeen) {
                unlink(temp.c_str());  // the old table
                return Placed::Done;
            }
            renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
            changed = true;
            return Placed::AnotherTableThere;
        }
    } else {
        // None was there when read: one made since is another copy's.
        if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return Placed::Done;
        if (errno == EEXIST) {
            changed = true;
            return Placed::AnotherTableThere;
        }
    }
    // A file system that cannot swap or refuse to replace: checked, then replaced.
    if (errno != EINVAL && errno != ENOSYS) return Placed::Failed;
    if (changedSinceRead()) return Placed::AnotherTableThere;
    return rename(temp.c_str(), to.c_str()) == 0 ? Placed::Done : Placed::Failed;
}

bool ScoreFile::changedSinceRead() {
    changed = snapshot(path) != lastSeen;
    return changed;
}

// Not atomic, but the only way to keep a score when the folder takes no new file.
bool ScoreFile::writeInPlace(const std::string& to, const unsigned char* bytes,
                             const std::string& whyNotReplaced) {
    const int fd = open(to.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Both causes: the first is why the file is not simply replaced.
        reportFailure(whyNotReplaced + "; nor open it in place", errno);
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) errno = EINVAL;
    ok = ok && writeFullyAt(fd, bytes, kFileBytes) && ftruncate(fd, kFileBytes) == 0 &&
         fsync(fd) == 0;
    int err = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        reportFailure(whyNotReplaced + "; nor write it in place", err);
        return false;
    }
    tell(shortPath(folderOf(to)) + " takes no new file; wrote the high scores into " +
             shortPath(to) + " in place instead",
         "scores in place");
    return true;
}

bool ScoreFile::keepAside(const std::string& to) {
    struct stat st;
    if (lstat(to.c_str(), &st) != 0) {
        if (errno != ENOENT) return false;
        mustKeep = false;
        return true;
    }
    for (int n = 0; n < kMaxKeptFiles; ++n) {
        const std::string kept = to + ".bad" + (n ? std::to_string(n) : "");
        if (lstat(kept.c_str(), &st) == 0 || errno != ENOENT) continue;
        if (rename(to.c_str(), kept.c_str()) != 0) return false;
        mustKeep = false;
        tell(shortPath(to) + " could not be read as a high-score table; kept it as " +
             shortPath(kept));
        return true;
    }
    errno = EEXIST;
    return false;
}

void ScoreFile::reportFailure(const std::string& what, int errnum) const {
    tell("Could not save the high scores to " + shortPath(path) + ": " + what +
             (errnum ? std::string(": ") + std::strerror(errnum) : std::string()),
         "save scores " + path);
}
