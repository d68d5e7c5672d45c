/*
 * Checks the colour blending behind the banner: first blend_palette alone on small cases, then the
 * whole ramp, whose segments are rebuilt with blend_palette from the key colours read out of the
 * ramp itself.
 */
#include "shell/banner.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "draw/bitmap.h"

namespace {

// Negative, so no 16-bit colour can equal it.
constexpr int kUnwritten = -7;

struct BlendCase {
    const char* name;
    int count;
    int from;
    int to;
    std::vector<int> expected;
};

// Each expected list ends with an unwritten slot that shows a write past count. Steps are rounded
// and to is never reached: black to white in 4 gives 0, 63.75, 127.5 and 191.25, so 0, 64, 128,
// 191.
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

// Eight light key colours, blends between them, back to the first at the end; and
// the banner's colours draw nothing from the play generator.
TEST(BannerRamp, PassesEightKeyColoursAndComesBack) {
    std::srand(3);
    const int next = std::rand();
    std::srand(3);
    int ramp[kRampColors];
    buildBannerRamp(ramp);
    EXPECT_EQ(std::rand(), next);
    int keys[9];
    for (int k = 0; k < 8; ++k) {
        keys[k] = ramp[k * 32];
        for (int channel : {getr(keys[k]), getg(keys[k]), getb(keys[k])})
            EXPECT_GE(channel, 120) << "key " << k;
    }
    keys[8] = keys[0];
    EXPECT_EQ(ramp[255], keys[0]);
    for (int k = 0; k < 8; ++k) {
        // The last segment gives up one entry: 224 + 31 = 255, where the first key returns.
        const int count = k == 7 ? 31 : 32;
        std::vector<int> blend(count);
        blend_palette(blend.data(), count, keys[k], keys[k + 1]);
        EXPECT_EQ(std::vector<int>(ramp + k * 32, ramp + k * 32 + count), blend) << "segment " << k;
    }
}

}  // namespace
