#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "draw/layout.h"

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;

    bool operator==(const Rgb& other) const {
        return r == other.r && g == other.g && b == other.b;
    }
    bool operator!=(const Rgb& other) const { return !(*this == other); }
};

// One of the game's colours as a capture of its window shows it.
constexpr Rgb rgbOf(const ScreenRgb& c) {
    return {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
            static_cast<std::uint8_t>(c.b)};
}

std::ostream& operator<<(std::ostream& out, const Rgb& c);

// True when each channel differs by at most `tolerance`. The game draws in 16-bit
// colour, so its pixels on a 24-bit display are the 16-bit values widened.
bool nearColor(const Rgb& a, const Rgb& b, int tolerance = 8);

// A picture of a window, row by row from the top left.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    bool empty() const { return pixels.empty(); }
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Writes the picture as a PNG file, or reads one back (empty when it cannot).
// Both need the library started in 24-bit colour, as the e2e main does.
bool savePng(const Image& image, const std::string& path);
Image loadPng(const std::string& path);
