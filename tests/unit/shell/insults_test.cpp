/*
 * Checks the insult list and the overlay that shows one insult at a time: counting up to the
 * sentinel, opacity over the countdown, and the random start. A countdown of -1 means nothing is
 * showing.
 */
#include "shell/insults.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "draw/bitmap.h"
#include "playfield/funcs.h"

namespace {

TEST(Insults, FortyOneBeforeTheSentinel) {
    EXPECT_EQ(countInsults(insults), 41);
    EXPECT_STREQ(insults[0], "You can do better");
    EXPECT_STREQ(insults[40], "Where do we keep all our chainsaws, Mom?");
    EXPECT_STREQ(insults[41], "end");
}

TEST(Insults, SentinelIsFoundIgnoringCase) {
    const char* const table[] = {"one", "two", "End", "three", "end"};
    EXPECT_EQ(countInsults(table), 2);
}

struct OpacityCase {
    const char* name;
    int countdown;
    int opacity;
};
// Opacity is 64 + 6 * the distance to the nearer end of 0 to 60: 45 is 15 from 60, giving 154, and
// 30 gives the peak, 244.
const OpacityCase kOpacityCases[] = {
    {"first_frame", 60, 64},  {"fading_in", 45, 154}, {"last_before_middle", 31, 238},
    {"brightest", 30, 244},   {"fading_out", 10, 124}, {"last_frame", 0, 64},
};

TEST(Insults, OpacityRisesAndFalls) {
    for (const OpacityCase& c : kOpacityCases)
        EXPECT_EQ(insultOpacity(c.countdown), c.opacity) << c.name;
}

TEST(Insults, NoDrawWhileAnInsultShows) {
    InsultOverlay overlay;
    overlay.countdown = 12;
    // Seeding twice alike makes the next rand() equal the first one, unless the call between drew
    // a number.
    std::srand(4);
    const int next = std::rand();
    std::srand(4);
    tryStartInsult(overlay, 41, font);
    EXPECT_EQ(std::rand(), next);
    EXPECT_EQ(overlay.countdown, 12);
}

// Insults are only for show: how many frames a machine draws must not change the game.
TEST(Insults, DrawNothingFromThePlayGenerator) {
    std::srand(11);
    const int next = std::rand();
    std::srand(11);
    int started = 0;
    for (int frame = 0; frame < 400; ++frame) {
        // A fresh overlay each frame, since one already showing would block another start.
        InsultOverlay overlay;
        tryStartInsult(overlay, 41, font);
        started += overlay.countdown >= 0;
    }
    // Without a start the generator check below would prove little.
    EXPECT_GT(started, 0);
    EXPECT_EQ(std::rand(), next);
}

TEST(Insults, StartsAboutOnceInFortyFramesInsideTheScreen) {
    std::srand(2);
    int started = 0;
    for (int frame = 0; frame < 4000; ++frame) {
        InsultOverlay overlay;
        tryStartInsult(overlay, 41, font);
        if (overlay.countdown == -1) continue;
        ++started;
        const int width = text_length(font, insults[overlay.index]);
        EXPECT_GE(overlay.x, 25);
        // The limit moves with the text: an insult 200 pixels wide starts at 414 at most.
        EXPECT_LE(overlay.x, 614 - width);
        EXPECT_GE(overlay.y, 100);
        EXPECT_LE(overlay.y, 399);
        EXPECT_GE(getr(overlay.color), 192);
    }
    // 4000 frames at one in 40 give about 100 starts; the bounds leave room for chance.
    EXPECT_GT(started, 60);
    EXPECT_LT(started, 140);
}

}  // namespace
