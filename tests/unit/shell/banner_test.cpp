#include "shell/banner.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "draw/bitmap.h"
#include "playfield/funcs.h"

namespace {

constexpr int kUnwritten = -7;

struct BlendCase {
    const char* name;
    int count;
    int from;
    int to;
    std::vector<int> expected;
};

const BlendCase kBlendCases[] = {
    {"nothing_for_zero", 0, makecol16(255, 0, 0), makecol16(0, 0, 255), {kUnwritten}},
    {"nothing_below_zero", -3, makecol16(255, 0, 0), makecol16(0, 0, 255), {kUnwritten}},
    {"one_entry_is_from", 1, makecol16(200, 100, 8), makecol16(0, 0, 0),
     {makecol16(200, 100, 8), kUnwritten}},
    {"black_to_white_stops_short", 4, makecol16(0, 0, 0), makecol16(255, 255, 255),
     {makecol16(0, 0, 0), makecol16(64, 64, 64), makecol16(128, 128, 128),
      makecol16(191, 191, 191), kUnwritten}},
    {"red_to_blue", 2, makecol16(255, 0, 0), makecol16(0, 0, 255),
     {makecol16(255, 0, 0), makecol16(128, 0, 128), kUnwritten}},
};

TEST(BlendPalette, FillsCountEntriesTowardsTo) {
    for (const BlendCase& c : kBlendCases) {
        std::vector<int> colours(c.expected.size(), kUnwritten);
        blend_palette(colours.data(), c.count, c.from, c.to);
        EXPECT_EQ(colours, c.expected) << c.name;
    }
}

TEST(BannerRamp, PassesEightKeyColoursAndComesBack) {
    std::srand(3);
    int keys[8];
    for (int& key : keys) {
        const int blue = rnd(128) + 128, green = rnd(128) + 128, red = rnd(128) + 128;
        key = Bitmap::makeColor(red, green, blue);
    }
    const int next = std::rand();

    std::srand(3);
    int ramp[kRampColors];
    buildBannerRamp(ramp);
    EXPECT_EQ(std::rand(), next);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(ramp[k * 32], keys[k]) << "key " << k;
    EXPECT_EQ(ramp[255], keys[0]);
    std::vector<int> first(32), last(31);
    blend_palette(first.data(), 32, keys[0], keys[1]);
    blend_palette(last.data(), 31, keys[7], keys[0]);
    EXPECT_EQ(std::vector<int>(ramp, ramp + 32), first);
    EXPECT_EQ(std::vector<int>(ramp + 224, ramp + 255), last);
}

struct ResultCase {
    const char* name;
    int lives, percent, seconds;
    const char* text;
    int bonus;
};

const ResultCase kResultCases[] = {
    {"filled_with_time", 2, 80, 12, "Filled 80% Time Left: 12 Bonus: 144", 144},
    {"clock_run_out", 1, 91, 0, "Filled 91% Time Left: 0 Bonus: 0", 0},
    {"clock_below_zero", 3, 85, -4, "Filled 85% Time Left: 0 Bonus: 0", 0},
    {"no_lives_left", 0, 83, 30, "You lose!!!!!!", 0},
};

TEST(LevelResult, TextAndBonus) {
    for (const ResultCase& c : kResultCases) {
        const LevelResult result = levelResult(c.lives, c.percent, c.seconds);
        EXPECT_EQ(result.text, c.text) << c.name;
        EXPECT_EQ(result.bonus, c.bonus) << c.name;
    }
}

}  // namespace
