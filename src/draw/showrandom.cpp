/*
 * Draws random integers from one generator, seeded on first use.
 */
#include "draw/showrandom.h"

#include <random>

int showRnd(int n) {
    static std::minstd_rand generator{std::random_device{}()};
    if (n <= 0) return 0;
    return static_cast<int>(generator() % static_cast<unsigned>(n));
}
