#include "noise.h"

#include <cmath>

uint64_t Rng::next() {
    // splitmix64
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

namespace {
uint32_t hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x27D4EB2Du ^ uint32_t(x) * 0x85EBCA6Bu ^ uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    return h ^ (h >> 15);
}

// Unit vectors at every 22.5 degrees, as a table: the trigonometry would cost more
// than the rest of the noise together.
struct Gradients {
    Gradients() {
        for (int i = 0; i < 16; ++i) {
            x[i] = std::cos(i * M_PI / 8);
            y[i] = std::sin(i * M_PI / 8);
        }
    }
    double x[16], y[16];
};
const Gradients kGradients;

// One of the 16 gradients, picked by the corner's hash, dotted with the offset from it.
double corner(int32_t ix, int32_t iy, double dx, double dy, uint32_t seed) {
    const uint32_t i = hash(ix, iy, seed) & 15;
    return kGradients.x[i] * dx + kGradients.y[i] * dy;
}

double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
}  // namespace

double gradientNoise(double x, double y, uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = int32_t(fx), iy = int32_t(fy);
    const double dx = x - fx, dy = y - fy;
    const double u = fade(dx), v = fade(dy);
    const double a = corner(ix, iy, dx, dy, seed);
    const double b = corner(ix + 1, iy, dx - 1, dy, seed);
    const double c = corner(ix, iy + 1, dx, dy - 1, seed);
    const double d = corner(ix + 1, iy + 1, dx - 1, dy - 1, seed);
    // Scaled so the field spans about -1..1.
    return 1.4 * ((a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v);
}

double fbm(double x, double y, int octaves, double gain, uint32_t seed) {
    double sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * gradientNoise(x, y, seed + uint32_t(i) * 101u);
        norm += amplitude;
        amplitude *= gain;
        // Rotating each octave hides the grid's axes.
        const double nx = 1.6 * x + 1.2 * y, ny = -1.2 * x + 1.6 * y;
        x = nx + 17.3;
        y = ny - 9.1;
    }
    return sum / norm;
}
