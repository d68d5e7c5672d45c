// Plays many seeded levels headless and reports broken invariants, lost balls and balls
// deep inside walls. Usage:
//   simulate [levels] [first level] [last level] [steps] [first seed] [width] [height]
// Level i plays level number first + i mod (last - first + 1) with seed first seed + i
// on a picture of width by height, for up to steps update steps (7,500 is a minute).
// The game's own lines (missing pointer pictures, odd bounces) go to stdout, the report
// to stderr.
#include <allegro.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "simulation.h"

namespace {
int argOr(int argc, char** argv, int index, int fallback) {
    return argc > index ? std::atoi(argv[index]) : fallback;
}
}  // namespace

int main(int argc, char** argv) {
    const int levels = argOr(argc, argv, 1, 1000);
    const int firstLevel = argOr(argc, argv, 2, 1);
    const int lastLevel = argOr(argc, argv, 3, 20);
    const int maxSteps = argOr(argc, argv, 4, Simulation::kStepsPerMinute);
    const int firstSeed = argOr(argc, argv, 5, 1);
    const int width = argOr(argc, argv, 6, 600);
    const int height = argOr(argc, argv, 7, 400);
    if (levels < 1 || firstLevel < 0 || lastLevel < firstLevel || maxSteps < 0) {
        std::fprintf(stderr, "usage: simulate [levels] [first level] [last level] [steps] "
                             "[first seed] [width] [height]\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(16);

    const auto start = std::chrono::steady_clock::now();
    long steps = 0;
    int won = 0, lives = 0, lost = 0, deep = 0, levelsLost = 0, levelsDeep = 0, faults = 0;
    for (int i = 0; i < levels; ++i) {
        const int level = firstLevel + i % (lastLevel - firstLevel + 1);
        const unsigned seed = static_cast<unsigned>(firstSeed + i);
        Simulation sim({level, width, height, seed});
        sim.play(maxSteps);
        steps += sim.steps();
        won += sim.finished();
        lives += sim.livesLost();
        lost += sim.ballsLost();
        deep += sim.ballsDeep();
        levelsLost += sim.ballsLost() > 0;
        levelsDeep += sim.ballsDeep() > 0;
        if (!sim.fault().empty()) {
            ++faults;
            std::fprintf(stderr, "level %d seed %u: %s\n", level, seed, sim.fault().c_str());
        }
        if (sim.ballsLost() || sim.ballsDeep())
            std::fprintf(stderr, "level %d seed %u: %d lost, %d deep inside a wall\n", level,
                         seed, sim.ballsLost(), sim.ballsDeep());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr,
                 "levels %d (%d filled above 79%%), steps %ld, lives lost %d\n"
                 "balls lost %d in %d levels, deep inside a wall %d in %d levels\n"
                 "broken invariants %d, %.1f s\n",
                 levels, won, steps, lives, lost, levelsLost, deep, levelsDeep, faults, seconds);
    return faults == 0 && lost == 0 && deep == 0 ? 0 : 1;
}
