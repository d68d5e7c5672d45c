#include "platform/picturechild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "files/picturecheck.h"

namespace {

// Room for the loader's own buffers besides the decoded picture, over what the
// process had mapped when it forked.
constexpr rlim_t kChildExtraBytes = 256u << 20;
// Past the soft limit the child gets SIGXCPU; the hard one, a second on, kills it should
// the loader have caught that.
constexpr rlim_t kChildCpuSeconds = static_cast<rlim_t>(kPictureCpuTime.count());
constexpr int kChildFailed = 1;

struct PictureHeader {
    std::int32_t width;
    std::int32_t height;
    std::int32_t depth;
};

long bytesPerPixel(int depth) { return (depth + 7) / 8; }

bool validDepth(int depth) {
    return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* at = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The address space in use now, from /proc; 0 when it cannot be read.
rlim_t mappedBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long pages = 0;
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// The game's handlers (the library's among them) would talk to the display that the
// child shares with the game: a fault in the loader must end the child and nothing else.
void plainSignals() {
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTERM, SIGINT, SIGHUP,
                    SIGQUIT, SIGPIPE, SIGXCPU, SIGALRM})
        signal(sig, SIG_DFL);
}

[[noreturn]] void loadInChild(const char* path, int out) {
    plainSignals();
    // The C library's own words on a smashed stack or heap would reach the player's
    // terminal besides the game's one line about the picture: no terminal, no stderr.
    setsid();
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    const rlim_t mapped = mappedBytes();
    if (mapped > 0) {
        const rlimit space{mapped + kChildExtraBytes, mapped + kChildExtraBytes};
        setrlimit(RLIMIT_AS, &space);
    }
    const rlimit cpu{kChildCpuSeconds, kChildCpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    // A loader's fault leaves no core file in the player's folder.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    BITMAP* bmp = load_bitmap(path, nullptr);
    if (!bmp) _exit(kChildFailed);
    const PictureHeader header{bmp->w, bmp->h, bitmap_color_depth(bmp)};
    bool sent = writeAll(out, &header, sizeof header);
    const std::size_t rowBytes = static_cast<std::size_t>(bmp->w * bytesPerPixel(header.depth));
    for (int y = 0; sent && y < bmp->h; ++y) sent = writeAll(out, bmp->line[y], rowBytes);
    // A loader that wrote past its buffers has most likely broken the heap: freeing
    // lets the allocator find out before the game trusts the pixels.
    destroy_bitmap(bmp);
    _exit(sent ? 0 : kChildFailed);
}

// Reads exactly size bytes before the deadline; false on an early end, a fault or time out.
bool readBefore(int fd, void* data, std::size_t size,
                std::chrono::steady_clock::time_point deadline, bool* late) {
    auto* at = static_cast<unsigned char*>(data);
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            *late = true;
            return false;
        }
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return false;
        if (ready == 0) continue;
        const ssize_t n = read(fd, at, size);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string lateWhy(std::chrono::milliseconds bound) {
    return "took longer than " + std::to_string(bound.count()) + " ms to load";
}

std::string sizeTrouble(const PictureHeader& h) {
    if (!validDepth(h.depth) || h.width < 1 || h.height < 1 || h.width > kMaxPictureSidePx ||
        h.height > kMaxPictureSidePx)
        return "decoded into a picture of no sensible size";
    const long long bytes = static_cast<long long>(h.width) * h.height * bytesPerPixel(h.depth);
    if (bytes > kMaxPictureDecodedBytes) return "decoded into too many pixels";
    return "";
}

// The pixels the child sends, or null with why set.
BITMAP* receive(int in, std::chrono::steady_clock::time_point deadline,
                std::chrono::milliseconds bound, std::string* why) {
    bool late = false;
    PictureHeader header{};
    BITMAP* bmp = nullptr;
    if (readBefore(in, &header, sizeof header, deadline, &late)) {
        *why = sizeTrouble(header);
        if (why->empty()) {
            bmp = create_bitmap_ex(header.depth, header.width, header.height);
            if (!bmp) *why = "no memory for its pixels";
        }
        const std::size_t rowBytes =
            static_cast<std::size_t>(header.width * bytesPerPixel(header.depth));
        for (int y = 0; bmp && y < header.height; ++y) {
            if (!readBefore(in, bmp->line[y], rowBytes, deadline, &late)) {
                destroy_bitmap(bmp);
                bmp = nullptr;
            }
        }
    }
    if (late) *why = lateWhy(bound);
    return bmp;
}

}  // namespace

BITMAP* loadPictureApart(const char* path, std::string* why, std::chrono::milliseconds within) {
    why->clear();
    const std::chrono::milliseconds bound = std::min(within, kPictureWallTime);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        *why = std::string("no pipe to load it through: ") + std::strerror(errno);
        return nullptr;
    }
    const auto deadline = std::chrono::steady_clock::now() + bound;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        loadInChild(path, pipeFds[1]);
    }
    close(pipeFds[1]);
    if (child < 0) {
        *why = std::string("no process to load it in: ") + std::strerror(errno);
        close(pipeFds[0]);
        return nullptr;
    }
    BITMAP* bmp = receive(pipeFds[0], deadline, bound, why);
    // The pipe ends when the child does: the pixels count only from a child that
    // came to its end without a fault.
    bool late = false;
    char extra;
    if (bmp && (readBefore(pipeFds[0], &extra, 1, deadline, &late) || late)) {
        destroy_bitmap(bmp);
        bmp = nullptr;
        if (late) *why = lateWhy(bound);
    }
    // Killed before its pipe closes, so that a late child dies of this and not of the pipe.
    kill(child, SIGKILL);
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool tooMuchWork = WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU;
    const bool crashed = WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL && !tooMuchWork;
    if (bmp && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        destroy_bitmap(bmp);
        bmp = nullptr;
    }
    if (tooMuchWork)
        *why = "took more than " + std::to_string(kPictureCpuTime.count()) +
               " s of processor time to load";
    if (crashed)
        *why = std::string("the library's loader crashed on it (") + strsignal(WTERMSIG(status)) +
               ")";
    return bmp;
}
