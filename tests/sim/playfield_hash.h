#pragma once

#include <cstdint>

#include "playfield/game.h"

// A hash of a level's whole playfield: balls (exact positions and headings), the grid,
// its boxes and free count, and the growing halves.
std::uint64_t playfieldHash(const Game& level);

// FNV-1a over value's eight bytes, on from hash.
std::uint64_t mixHash(std::uint64_t hash, std::uint64_t value);
