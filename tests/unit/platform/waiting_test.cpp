/*
 * Checks that waitUntil repeats its test until it holds, then returns true and calls it no more.
 */
#include "platform/waiting.h"

#include <gtest/gtest.h>

namespace {

TEST(WaitUntil, ReturnsOnceReadyAndTestsEachPass) {
    int tests = 0;
    EXPECT_TRUE(waitUntil([&] { return ++tests == 3; }));
    EXPECT_EQ(tests, 3);
}

TEST(WaitUntil, ReadyAtOnceDoesNotWait) {
    int tests = 0;
    EXPECT_TRUE(waitUntil([&] { return ++tests > 0; }));
    EXPECT_EQ(tests, 1);
}

}  // namespace
