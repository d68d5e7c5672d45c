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
    std::srand(4);
    const int next = std::rand();
    std::srand(4);
    tryStartInsult(overlay, 41, font);
    EXPECT_EQ(std::rand(), next);
    EXPECT_EQ(overlay.countdown, 12);
}

// The random numbers are drawn in a fixed order: the two chance draws, then index,
// x, y, blue, green, red.
TEST(Insults, StartDrawsInOrder) {
    std::srand(11);
    int frames = 0;
    while (rnd(40) != rnd(40)) ++frames;
    const int index = rnd(41);
    const int x = rnd(590 - text_length(font, insults[index])) + 25;
    const int y = rnd(300) + 100;
    const int blue = rnd(64) + 192, green = rnd(64) + 192, red = rnd(64) + 192;

    std::srand(11);
    InsultOverlay overlay;
    for (int i = 0; i < frames; ++i) {
        tryStartInsult(overlay, 41, font);
        ASSERT_EQ(overlay.countdown, -1);
    }
    tryStartInsult(overlay, 41, font);
    EXPECT_EQ(overlay.countdown, 60);
    EXPECT_EQ(overlay.index, index);
    EXPECT_EQ(overlay.x, x);
    EXPECT_EQ(overlay.y, y);
    EXPECT_EQ(overlay.color, Bitmap::makeColor(red, green, blue));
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
        EXPECT_LE(overlay.x, 614 - width);
        EXPECT_GE(overlay.y, 100);
        EXPECT_LE(overlay.y, 399);
        EXPECT_GE(getr(overlay.color), 192);
    }
    EXPECT_GT(started, 60);
    EXPECT_LT(started, 140);
}

}  // namespace
