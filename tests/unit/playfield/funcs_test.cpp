/*
 * Checks that the sine and cosine helpers take degrees and that rnd(n) stays within 0 to n - 1.
 */
#include "playfield/funcs.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Funcs, CosineOfRightAngleIsTinyButNotZero) {
    // Pi / 2 has no exact double, so the cosine comes out near 6e-17.
    EXPECT_NE(Tcos(90), 0.0);
    EXPECT_NEAR(Tcos(90), 0.0, 1e-15);
    EXPECT_EQ(Tcos(0), 1.0);
    EXPECT_EQ(Tcos(360), 1.0);
    EXPECT_EQ(Tsine(90), 1.0);
    EXPECT_NEAR(Tsine(45), Tcos(45), 1e-15);
}

TEST(Funcs, RndOfNoBoundDrawsNothing) {
    std::srand(7);
    const int expected = std::rand();
    // Reseeding restarts the sequence, so any draw made by rnd() shifts the next std::rand().
    std::srand(7);
    EXPECT_EQ(rnd(0), 0);
    EXPECT_EQ(rnd(-5), 0);
    EXPECT_EQ(std::rand(), expected) << "rnd(0) and rnd(-5) must not draw a number";
    std::srand(7);
    EXPECT_EQ(rnd(1), 0);
    EXPECT_NE(std::rand(), expected) << "rnd(1) draws one number";
}

TEST(Funcs, RndStaysBelowItsBound) {
    std::srand(1);
    for (int i = 0; i < 1000; ++i) {
        const int v = rnd(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
    }
}
