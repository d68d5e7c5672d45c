// Runs one playfield scene under callgrind with collection switched on only around the
// measured operation, so the run's total is the operation's instructions times the runs.
// Usage: bench_instructions --list | <scene> <runs>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scenes.h"

namespace {
// Enough runs that a step's average does not hang on a few bounces.
constexpr int kStepRuns = 1000;
constexpr int kOtherRuns = 20;
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const SceneEntry& entry : scenes())
            std::printf("%s %d\n", entry.name.c_str(),
                        entry.name.rfind("step/", 0) == 0 ? kStepRuns : kOtherRuns);
        return 0;
    }
    if (argc != 3 || std::atoi(argv[2]) < 1) {
        std::fprintf(stderr, "usage: %s --list | <scene> <runs>\n", argv[0]);
        return 2;
    }
    if (!startBench()) {
        std::fprintf(stderr, "bench: cannot start Allegro or find the game data\n");
        return 1;
    }
    const int runs = std::atoi(argv[2]);
    for (const SceneEntry& entry : scenes()) {
        if (entry.name != argv[1]) continue;
        std::unique_ptr<Scene> scene = entry.make();
        // One run first, so lazy symbol binding and first-use allocations are not counted.
        scene->prepare();
        scene->run();
        for (int i = 0; i < runs; ++i) {
            scene->prepare();
            CALLGRIND_TOGGLE_COLLECT;
            scene->run();
            CALLGRIND_TOGGLE_COLLECT;
        }
        return 0;
    }
    std::fprintf(stderr, "no scene %s\n", argv[1]);
    return 2;
}
