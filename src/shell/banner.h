#pragma once

// Blends 16-bit colours, not a palette, whatever the name says.
// Fills colours[0..count-1] with a linear blend from `from` towards `to` (colours in
// the current colour depth); entry i lies i/count of the way, so `to` itself is
// never written. A count of 0 or less writes nothing.
void blend_palette(int* colours, int count, int from, int to);

constexpr int kRampColors = 256;

// The banner's colour cycle: eight random light key colours at entries 0, 32, ...,
// 224, blended in between, and back to the first at entry 255.
void buildBannerRamp(int (&ramp)[kRampColors]);
