/*
 * Checks a Player's starting values and how its lives, score, level and name change. Lives, score
 * and level are moved by steps rather than set, and each case uses a new Player, so no result
 * depends on an earlier test.
 */
#include "rules/player.h"

#include <gtest/gtest.h>

#include <string>

TEST(Player, StartsAtLevelOneWithNoScoreAndNoName) {
    const Player p(3);
    EXPECT_EQ(p.getLevel(), 1);
    EXPECT_EQ(p.getScore(), 0);
    EXPECT_EQ(p.getLives(), 3);
    EXPECT_EQ(p.getName(), "");
}

TEST(Player, LivesStopAtZero) {
    struct Case {
        const char* name;
        int start;
        int amount;
        int expected;
    };
    // A loss larger than what is left is cut, not stored: 3 - 5 would be -2 and reads 0.
    const Case cases[] = {
        {"lose one of three", 3, -1, 2},
        {"lose the last", 1, -1, 0},
        {"lose one at zero", 0, -1, 0},
        {"lose five of three", 3, -5, 0},
        {"gain one at zero", 0, 1, 1},
        {"gain nothing", 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player p(c.start);
        p.incLives(c.amount);
        EXPECT_EQ(p.getLives(), c.expected);
    }
}

TEST(Player, ScoreAndLevelAdd) {
    Player p(3);
    p.incScore(100);
    p.incScore(0);
    EXPECT_EQ(p.getScore(), 100);
    p.incScore(625);
    EXPECT_EQ(p.getScore(), 725);
    p.incLevel();
    p.incLevel();
    EXPECT_EQ(p.getLevel(), 3);
    EXPECT_EQ(p.getLives(), 3);
}

TEST(Player, SetNameKeepsACopy) {
    Player p(3);
    std::string typed = "Ann \xC3\xA9";
    p.setName(typed);
    // Changing the caller's string shows that the player does not refer to it.
    typed = "changed";
    EXPECT_EQ(p.getName(), "Ann \xC3\xA9");
}
