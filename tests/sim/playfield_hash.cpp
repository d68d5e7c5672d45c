/*
 * Folds a level's playfield into one 64-bit number: each value goes through mixHash in a fixed
 * order, on from the hash so far, so order counts as much as content.
 */
#include "playfield_hash.h"

#include <cstring>

namespace {
std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    // Copies the raw bits, so even the smallest change in a position counts, and 0.0 and -0.0
    // differ.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint64_t mixBox(std::uint64_t hash, const Box* box) {
    hash = mixHash(hash, static_cast<std::uint32_t>(box->getX1()));
    hash = mixHash(hash, static_cast<std::uint32_t>(box->getY1()));
    hash = mixHash(hash, static_cast<std::uint32_t>(box->getX2()));
    return mixHash(hash, static_cast<std::uint32_t>(box->getY2()));
}
}  // namespace

std::uint64_t mixHash(std::uint64_t hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        // Takes the lowest byte first by shifting, so the host's byte order has no effect.
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

std::uint64_t playfieldHash(const Game& level) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (const auto& ball : level.getBalls()) {
        h = mixHash(h, bitsOf(ball->getExactX()));
        h = mixHash(h, bitsOf(ball->getExactY()));
        h = mixHash(h, static_cast<std::uint32_t>(ball->getHeading()));
    }
    if (const Landscape* grid = level.getLandscape()) {
        for (int r = 0; r < grid->getMapHeight(); ++r)
            for (int c = 0; c < grid->getMapWidth(); ++c)
                h = mixHash(h, grid->getMap(c, r) != nullptr);
        for (const auto& box : grid->getBoxes()) h = mixBox(h, box.get());
        h = mixHash(h, static_cast<std::uint32_t>(grid->getFreeBoxes()));
    }
    // A missing half mixes in a zero, which keeps a lone first half apart from a lone second one.
    for (const Mover* half : {level.getFirst(), level.getSecond()})
        h = half ? mixBox(h, half->getBox()) : mixHash(h, 0);
    return h;
}
