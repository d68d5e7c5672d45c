// Time per operation of the playfield scenes, with Google Benchmark.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "scenes.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!startBench()) {
        std::fprintf(stderr, "bench: cannot start Allegro or find the game data\n");
        return 1;
    }
    for (const SceneEntry& entry : scenes()) {
        // The lambda runs only in RunSpecifiedBenchmarks(), after this loop; its reference to
        // entry stays valid because scenes() returns a static vector.
        benchmark::RegisterBenchmark(entry.name.c_str(), [&entry](benchmark::State& state) {
            // Made outside the timed loop and kept for all its iterations, so without prepare()
            // each run() starts from the state the last one left.
            std::unique_ptr<Scene> scene = entry.make();
            for (auto _ : state) {
                if (entry.preparesEachRun) {
                    state.PauseTiming();
                    scene->prepare();
                    state.ResumeTiming();
                }
                scene->run();
            }
        });
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
