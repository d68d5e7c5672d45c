// Any bytes as a picture of one kind (PICTURE_EXTENSION), down the game's own path: the
// header check, then the library's loader in a child process under a time bound. The
// loader itself may crash, run on or refuse; this process must never crash, leak or
// hang, and whatever comes back must be a picture within the limits.
// At exit it tells how many inputs reached the loader and how each ended (on stderr, or
// into a file named after the process in the folder ENCLOSE_LOADER_TALLY names, kept up
// to date as it runs: under libFuzzer's fork mode a job that a finding kills never
// reaches its exit).
#include <allegro.h>
#include <loadpng.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/picturecheck.h"
#include "platform/picturechild.h"

namespace {

// Short, so that inputs that would run on cost little fuzzing time; the game's own
// bound is longer. A load that outlasts it by far is told at exit as the slowest, and
// one that never ends is caught by the fuzzer's own time-out.
constexpr std::chrono::milliseconds kBound{250};

struct Tally {
    long long inputs = 0, checked = 0, loaded = 0, refused = 0, crashed = 0, late = 0, other = 0;
    long long slowestMs = 0;
};
Tally tally;
std::string file;
// ENCLOSE_LOADER_IN_PROCESS set: the loader runs in this process, with no child and no
// bound, for the far faster long runs that count what the loaders do behind the check;
// there a crash of the loader ends the run as a finding.
bool inProcess = false;
std::string tallyFile;
constexpr long long kTallyEveryInputs = 1024;

void report() {
    std::FILE* out = tallyFile.empty() ? stderr : std::fopen(tallyFile.c_str(), "w");
    if (!out) return;
    std::fprintf(out,
                 "loader %s: %lld inputs, %lld passed the check: %lld loaded, %lld refused by "
                 "the loader, %lld crashed it, %lld cut off late, %lld refused after decoding; "
                 "slowest %lld ms\n",
                 PICTURE_EXTENSION, tally.inputs, tally.checked, tally.loaded, tally.refused,
                 tally.crashed, tally.late, tally.other, tally.slowestMs);
    if (out != stderr) std::fclose(out);
}

bool writeInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    const bool ok = std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) std::abort();
    loadpng_init();
    // As the game: 16-bit colour, pictures converted to it.
    set_color_depth(16);
    inProcess = std::getenv("ENCLOSE_LOADER_IN_PROCESS") != nullptr;
    if (const char* tallies = std::getenv("ENCLOSE_LOADER_TALLY"))
        tallyFile = std::string(tallies) + "/" + std::to_string(getpid());
    const char* tmp = std::getenv("TMPDIR");
    file = std::string(tmp && *tmp ? tmp : "/tmp") + "/enclose-loader-fuzz-" +
           std::to_string(getpid()) + "." + PICTURE_EXTENSION;
    std::atexit([] {
        std::remove(file.c_str());
        report();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (++tally.inputs % kTallyEveryInputs == 0 && !tallyFile.empty()) report();
    if (!pictureFault(file, data, size < kPictureHeaderBytes ? size : kPictureHeaderBytes, size)
             .empty())
        return 0;
    ++tally.checked;
    if (!writeInput(data, size)) std::abort();
    std::string why;
    const auto start = std::chrono::steady_clock::now();
    BITMAP* bmp = inProcess ? load_bitmap(file.c_str(), nullptr)
                            : loadPictureApart(file.c_str(), &why, kBound);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    if (took.count() > tally.slowestMs) tally.slowestMs = took.count();
    if (bmp) {
        const long long bytes = static_cast<long long>(bmp->w) * bmp->h *
                                ((bitmap_color_depth(bmp) + 7) / 8);
        if (bmp->w < 1 || bmp->h < 1 || bmp->w > kMaxPictureSidePx || bmp->h > kMaxPictureSidePx ||
            bytes > kMaxPictureDecodedBytes)
            std::abort();
        destroy_bitmap(bmp);
        ++tally.loaded;
    } else if (why.empty()) {
        ++tally.refused;
    } else if (why.rfind("the library's loader crashed", 0) == 0) {
        ++tally.crashed;
    } else if (why.rfind("took longer", 0) == 0) {
        ++tally.late;
    } else {
        ++tally.other;
    }
    return 0;
}
