#include "scores/scorefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "scores/score.h"

namespace {

constexpr int kMaxKeptFiles = 1000;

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

bool writeFully(int fd, const unsigned char* buf, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, buf + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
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

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable. Some file systems refuse; the new table is in
// place either way.
void syncFolder(const std::string& path) {
    const int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

ScoreFile::ScoreFile(std::string path) : path(std::move(path)), mustKeep(false), reported(false) {}

bool ScoreFile::read(ScoreRecord* records) {
    // Non-blocking, so that a pipe of that name cannot stall the menu.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
    const size_t whole = std::min<size_t>(got / kRecordBytes, kFileRecords);
    bool intact = got == kFileBytes;
    for (size_t i = 0; i < whole; ++i)
        intact = decode(bytes + i * kRecordBytes, records[i]) && intact;
    if (!intact) mustKeep = true;
    return true;
}

bool ScoreFile::write(const ScoreRecord* records) {
    unsigned char bytes[kFileBytes];
    for (int i = 0; i < kFileRecords; ++i) encode(records[i], bytes + i * kRecordBytes);
    return replace(bytes);
}

bool ScoreFile::replace(const unsigned char* bytes) {
    const std::string temp = path + ".tmp";
    // Never write through a link or wait on a pipe left under the temporary name.
    const int fd = open(temp.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        reportFailure(("cannot create " + temp).c_str(), errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        reportFailure((temp + " is not a plain file").c_str(), 0);
        return false;
    }
    std::string failed;
    int err = 0;
    if (!writeFully(fd, bytes, kFileBytes) || fsync(fd) != 0) {
        failed = "cannot write " + temp;
        err = errno;
    }
    if (close(fd) != 0 && failed.empty()) {
        failed = "cannot write " + temp;
        err = errno;
    }
    if (failed.empty() && mustKeep && !keepAside()) {
        failed = "cannot move the unreadable " + path + " aside";
        err = errno;
    }
    if (failed.empty() && rename(temp.c_str(), path.c_str()) != 0) {
        failed = "cannot rename " + temp;
        err = errno;
    }
    if (!failed.empty()) {
        unlink(temp.c_str());
        reportFailure(failed.c_str(), err);
        return false;
    }
    syncFolder(path);
    return true;
}

bool ScoreFile::keepAside() {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return false;
        mustKeep = false;
        return true;
    }
    for (int n = 0; n < kMaxKeptFiles; ++n) {
        const std::string kept = path + ".bad" + (n ? std::to_string(n) : "");
        if (lstat(kept.c_str(), &st) == 0 || errno != ENOENT) continue;
        if (rename(path.c_str(), kept.c_str()) != 0) return false;
        mustKeep = false;
        std::fprintf(stderr, "%s could not be read as a high-score table; kept it as %s\n",
                     path.c_str(), kept.c_str());
        return true;
    }
    errno = EEXIST;
    return false;
}

void ScoreFile::reportFailure(const char* what, int errnum) {
    if (reported) return;
    reported = true;
    if (errnum)
        std::fprintf(stderr, "Could not save the high scores to %s: %s: %s\n", path.c_str(), what,
                     std::strerror(errnum));
    else
        std::fprintf(stderr, "Could not save the high scores to %s: %s\n", path.c_str(), what);
}
