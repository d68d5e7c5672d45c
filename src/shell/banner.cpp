/*
 * Builds a cyclic colour ramp in segments of 32 entries, each blended from its own key colour to
 * the next.
 */
#include "shell/banner.h"

#include <allegro.h>

#include "draw/bitmap.h"
#include "draw/showrandom.h"

namespace {
constexpr int kRampSegment = 32;

int keyColor() {
    // Separate statements fix the order of the draws, which function arguments would leave open.
    const int blue = showRnd(128) + 128;
    const int green = showRnd(128) + 128;
    const int red = showRnd(128) + 128;
    return Bitmap::makeColor(red, green, blue);
}
}  // namespace

void blend_palette(int* colours, int count, int from, int to) {
    const int r1 = getr(from), g1 = getg(from), b1 = getb(from);
    const int r2 = getr(to), g2 = getg(to), b2 = getb(to);
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        // Adding 0.5 before the cast rounds to the nearest step: from 128 to 255 at i = 16 of 32
        // gives 192.
        colours[i] = makecol(static_cast<int>(r1 + 0.5f + (r2 - r1) * t),
                             static_cast<int>(g1 + 0.5f + (g2 - g1) * t),
                             static_cast<int>(b1 + 0.5f + (b2 - b1) * t));
    }
}

void buildBannerRamp(int (&ramp)[kRampColors]) {
    ramp[0] = keyColor();
    for (int s = 0; s < 7; ++s) {
        ramp[(s + 1) * kRampSegment] = keyColor();
        blend_palette(ramp + s * kRampSegment, kRampSegment, ramp[s * kRampSegment],
                      ramp[(s + 1) * kRampSegment]);
    }
    // The last segment leads back to the first colour, so cycling has no jump.
    ramp[kRampColors - 1] = ramp[0];
    // One entry shorter, so it fills 224 to 254 and stops before the closing colour.
    blend_palette(ramp + 7 * kRampSegment, kRampSegment - 1, ramp[7 * kRampSegment],
                  ramp[kRampColors - 1]);
}
