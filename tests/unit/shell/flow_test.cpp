/*
 * Checks what finishLevel does to level and lives: the level goes up in every case, and the game
 * is over exactly when no lives remain, abandoned or not.
 */
#include "shell/flow.h"

#include <gtest/gtest.h>

namespace {

struct LevelEndCase {
    const char* name;
    int livesAtEnd;
    int result;  // playGame's: 0 ended, 1 abandoned
    bool over;
    int livesAfter;
};

const LevelEndCase kLevelEndCases[] = {
    {"completed_gives_a_life", 2, 0, false, 3},
    {"completed_with_one_life", 1, 0, false, 2},
    {"last_life_lost", 0, 0, true, 0},
    {"abandoned_alive", 3, 1, true, 4},
    {"abandoned_without_lives", 0, 1, true, 0},
};

TEST(FinishLevel, NextLevelLivesAndGameOver) {
    for (const LevelEndCase& c : kLevelEndCases) {
        Player player(3);
        // Shifts the starting 3 to the wanted count; 0 lives needs -3.
        player.incLives(c.livesAtEnd - 3);
        EXPECT_EQ(finishLevel(player, c.result), c.over) << c.name;
        EXPECT_EQ(player.getLevel(), 2) << c.name;
        EXPECT_EQ(player.getLives(), c.livesAfter) << c.name;
    }
}

}  // namespace
