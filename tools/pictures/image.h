#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A colour with channels from 0 to 1; painters may overshoot, saving clamps.
struct Color {
    double r = 0, g = 0, b = 0;
};

inline Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Color operator*(Color a, double k) { return {a.r * k, a.g * k, a.b * k}; }
inline Color mix(Color a, Color b, double t) { return a * (1 - t) + b * t; }
// 0xRRGGBB as a colour.
Color hex(uint32_t rgb);

// Colours at positions from 0 to 1, blended linearly between them.
class Gradient {
public:
    explicit Gradient(std::vector<std::pair<double, Color>> stops) : stops(std::move(stops)) {}
    // The colour at t, clamped to the first and last stop.
    Color at(double t) const;

private:
    std::vector<std::pair<double, Color>> stops;
};

// A true-colour picture.
struct Image {
    Image(int width, int height) : width(width), height(height), pixels(size_t(width) * height) {}
    Color& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    const Color& at(int x, int y) const { return pixels[size_t(y) * width + x]; }

    int width;
    int height;
    std::vector<Color> pixels;
};

// A picture of 256 palette colours, for the formats that pack those tightly.
struct IndexedImage {
    IndexedImage(int width, int height) : width(width), height(height), pixels(size_t(width) * height) {}

    int width;
    int height;
    std::vector<uint8_t> pixels;
    std::array<Color, 256> palette{};
};

double clamp01(double v);
double smoothstep(double edge0, double edge1, double v);
