// picture_times <tries> [file...]
// Loads each file as the game loads a picture (the guarded open, the header check, then
// the library's loader in a child under the game's bound) tries times in this one
// process, and prints how it ended and the least, median and most milliseconds a load
// cost, from the call until the picture or the refusal, the child stopped and reaped.
// With no file it times the crafted pictures of the tests that keep a loader busy.
// Exits 1 when a load took longer than a picture may cost.
#include <allegro.h>
#include <fcntl.h>
#include <jpgalleg.h>
#include <loadpng.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "crafted_files.h"
#include "draw/bitmap.h"
#include "harness/files.h"
#include "platform/picturechild.h"

namespace {

// A busy loader runs to its processor time; starting, stopping and reaping its child
// come on top.
constexpr std::chrono::milliseconds kMostPerPicture = kPictureCpuTime + std::chrono::milliseconds(250);

// Loads path once, what the game prints about it going to the file said.
std::chrono::microseconds loadOnce(const std::string& path, const std::string& said,
                                   std::string* outcome) {
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int to = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (saved < 0 || to < 0 || dup2(to, STDOUT_FILENO) < 0) std::exit(2);
    close(to);
    const auto start = std::chrono::steady_clock::now();
    {
        const Bitmap picture(path.c_str());
        if (!picture.getError())
            *outcome = "loaded, " + std::to_string(picture.getWidth()) + " by " +
                       std::to_string(picture.getHeight());
    }
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    if (outcome->empty()) {
        *outcome = fileText(said);
        if (!outcome->empty() && outcome->back() == '\n') outcome->pop_back();
    }
    return took;
}

double ms(std::chrono::microseconds t) { return t.count() / 1000.0; }

}  // namespace

int main(int argc, char** argv) {
    const int tries = argc > 1 ? std::atoi(argv[1]) : 0;
    if (tries < 1) {
        std::fprintf(stderr, "usage: picture_times <tries> [file...]\n");
        return 2;
    }
    // As the game: its pixel layout, and every loader it offers.
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) return 2;
    jpgalleg_init();
    loadpng_init();
    set_color_depth(16);
    setPictureLoader(loadPictureApart);
    TempFolder scratch;
    std::vector<std::string> files(argv + 2, argv + argc);
    if (files.empty()) {
        files = {scratch / "slow.png", scratch / "noplanes.lbm"};
        if (!writeFile(files[0], slowPng()) || !writeFile(files[1], lbmWithNoPlanes())) return 2;
    }
    bool withinBound = true;
    for (const std::string& file : files) {
        std::vector<std::chrono::microseconds> times;
        // Each way the tries ended, should a loader end otherwise from one try to the next.
        std::string endings;
        for (int i = 0; i < tries; ++i) {
            std::string outcome;
            times.push_back(loadOnce(file, scratch / "said.txt", &outcome));
            if (endings.find(outcome) == std::string::npos)
                endings += (endings.empty() ? "" : " | ") + outcome;
        }
        std::sort(times.begin(), times.end());
        std::printf("%s: %s; %d tries, ms least %.1f, median %.1f, most %.1f\n", file.c_str(),
                    endings.c_str(), tries, ms(times.front()), ms(times[times.size() / 2]),
                    ms(times.back()));
        withinBound = withinBound && times.back() <= kMostPerPicture;
    }
    return withinBound ? 0 : 1;
}
