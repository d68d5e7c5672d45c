/*
 * Reads a file of limited size into memory through one descriptor. The type and size are taken
 * with fstat from the file already open, so they describe the very file that is then read. Once
 * open has succeeded, every outcome passes the one close at the end, and a failure leaves bytes
 * empty.
 */
#include "files/plainfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool readPlainFile(const char* path, std::size_t maxBytes, std::vector<unsigned char>* bytes,
                   std::string* why, bool* missing, std::size_t readAtMost,
                   std::size_t* fileBytes) {
    if (missing) *missing = false;
    bytes->clear();
    // Non-blocking: opening a pipe for reading would otherwise wait for a writer.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT;
        *why = std::strerror(errno);
        return false;
    }
    struct stat st;
    bool ok = false;
    if (fstat(fd, &st) != 0) {
        *why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        *why = "not a plain file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        *why = "larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        const auto size = static_cast<std::size_t>(st.st_size);
        // With a size of 100000 and readAtMost 65536, 65536 bytes are read while fileBytes still
        // gets 100000.
        bytes->resize(size < readAtMost ? size : readAtMost);
        std::size_t got = 0;
        // read may give fewer bytes than asked, so the loop goes on until the buffer is full. A
        // file that ends sooner than fstat said counts as a failure.
        while (got < bytes->size()) {
            const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        ok = got == bytes->size();
        if (!ok) *why = "could not be read whole";
        if (fileBytes) *fileBytes = size;
    }
    close(fd);
    if (!ok) bytes->clear();
    return ok;
}
