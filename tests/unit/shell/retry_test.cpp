/*
 * Checks that firstWithoutError calls its maker until a result reports no error, and gives null
 * once the tries are used up.
 */
#include "shell/retry.h"

#include <gtest/gtest.h>

namespace {

struct Attempt {
    bool failed;
    bool error() const { return failed; }
};

struct RetryCase {
    const char* name;
    int failures;  // tries that fail before one succeeds
    int tries;
    bool made;
    int calls;
};

// last_try and bound_reached lie on either side of the bound: 9 failures leave the tenth try, 10
// leave none.
const RetryCase kRetryCases[] = {
    {"first_try", 0, 10, true, 1},
    {"after_failures", 3, 10, true, 4},
    {"last_try", 9, 10, true, 10},
    {"bound_reached", 10, 10, false, 10},
    {"never_succeeds", 1000, 10, false, 10},
};

TEST(FirstWithoutError, StopsAtTheFirstGoodOneOrTheBound) {
    for (const RetryCase& c : kRetryCases) {
        int calls = 0;
        // Compares the count before adding one: with 3 failures, calls 0, 1 and 2 fail and the
        // fourth succeeds.
        const auto made = firstWithoutError<Attempt>(
            [&] { return std::make_unique<Attempt>(Attempt{calls++ < c.failures}); }, c.tries);
        EXPECT_EQ(made != nullptr, c.made) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
        if (made) {
            EXPECT_FALSE(made->error()) << c.name;
        }
    }
}

}  // namespace
