#pragma once

#include <cstdint>

// Seeded generators for the painters: the same seed gives the same picture on every
// build, unlike the C library's rand, whose sequence is not ours to fix.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t state;
};

// Smooth gradient noise in about -1..1, repeating nowhere; seed picks the field.
double gradientNoise(double x, double y, uint32_t seed);
// Fractal sum of `octaves` layers, each twice as fine and `gain` as strong; about -1..1.
double fbm(double x, double y, int octaves, double gain, uint32_t seed);
