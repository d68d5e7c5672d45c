#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation.h"

namespace {

struct Outcome {
    std::string name;
    std::string fault;
    int lost;
    int deep;
};

// Plays each level to maxSteps; the game's own lines (pointer pictures missing here,
// odd bounces) are kept off the test's output.
std::vector<Outcome> play(const std::vector<std::pair<std::string, LevelSetup>>& levels,
                          int maxSteps) {
    std::vector<Outcome> outcomes;
    testing::internal::CaptureStdout();
    for (const auto& [name, setup] : levels) {
        Simulation sim(setup);
        sim.play(maxSteps);
        outcomes.push_back({name, sim.fault(), sim.ballsLost(), sim.ballsDeep()});
    }
    testing::internal::GetCapturedStdout();
    return outcomes;
}

void expectSound(const std::vector<Outcome>& outcomes) {
    for (const auto& o : outcomes) {
        EXPECT_EQ(o.fault, "") << o.name;
        EXPECT_EQ(o.lost, 0) << o.name << ": balls lost from the playfield";
        EXPECT_EQ(o.deep, 0) << o.name << ": balls deep inside a wall";
    }
}

// Many short seeded levels on fields of every size, checked after every step.
TEST(Soak, InvariantsHoldAndNoBallEscapes) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{600, 400}, {1280, 1024}, {100, 80}, {37, 300}, {10, 10}};
    std::vector<std::pair<std::string, LevelSetup>> levels;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const Size size = sizes[seed % 5];
        const int level = 1 + static_cast<int>(seed % 20);
        levels.push_back({"level " + std::to_string(level) + " seed " + std::to_string(seed) +
                              " " + std::to_string(size.w) + "x" + std::to_string(size.h),
                          {level, size.w, size.h, seed}});
    }
    expectSound(play(levels, 1500));
}

// Levels in which the bounce as first written lost a ball, one per weakness.
TEST(Soak, BallsStayInWhereTheyOnceEscaped) {
    expectSound(play(
        {
            // A corner touch was reflected on a side the ball was leaving, turning it into
            // the wall, and the stepping out carried it through (step 3953).
            {"reflected on the side it was leaving", {12, 600, 400, 12}},
            // In a dead end one cell wide only the side walls, first in the list, were
            // bounced off; the ball sank into the end (step 5425).
            {"only the first touching box considered", {12, 600, 400, 32}},
            // Stepping out of another ball carried it through the bottom border (step 528).
            {"stepping out ignored the walls", {11, 600, 400, 11}},
        },
        6000));
}

// The whole state after a fixed run; any change of behaviour changes it.
TEST(Soak, GoldenRun) {
    testing::internal::CaptureStdout();
    Simulation sim({7, 600, 400, 2024});
    for (int i = 0; i < 5000; ++i) sim.step();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(sim.game().percentFilled(), 71);
    EXPECT_EQ(sim.livesLost(), 13);
    EXPECT_EQ(sim.hash(), 16856135960214367232ull);
}

}  // namespace
