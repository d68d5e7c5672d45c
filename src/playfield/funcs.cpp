/*
 * Converts whole degrees to radians for the standard cosine and sine, and bounds random numbers by
 * taking a remainder.
 */
#include "playfield/funcs.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kHalfTurnDegrees = 180;
}  // namespace

double Tcos(int degrees) { return std::cos((degrees * kPi) / kHalfTurnDegrees); }

double Tsine(int degrees) { return std::sin((degrees * kPi) / kHalfTurnDegrees); }

int rnd(int n) {
    if (n <= 0) return 0;
    return std::rand() % n;
}
