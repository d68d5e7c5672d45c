#pragma once

#include <cstdint>
#include <vector>

// The bytes of a 16-bit mono PCM WAV file at rateHz holding sound (floats in -1..1,
// rounded to the nearest step and clamped to the 16-bit range).
std::vector<std::uint8_t> wavBytes(const std::vector<float>& sound, int rateHz);
