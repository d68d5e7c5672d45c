#include "paintings.h"

#include "noise.h"

#include <algorithm>
#include <cmath>

namespace {
// Mountain ridges from the farthest to the nearest: each a line of peaks in its own
// colour, hazier with distance. The near ones rise at the sides and leave the middle
// open, so the lake mirrors the far peaks and the sun.
struct Ridge {
    double baseline;   // share of the height, from the top
    double amplitude;  // share of the height
    double frequency;  // peaks per picture width, roughly
    double sharpness;  // 0 rolling hills .. 1 sharp crests
    double sideRise;   // share of the height the ridge climbs towards both edges
    uint32_t color;
};

const Ridge kRidges[] = {
    {0.62, 0.22, 2.5, 0.9, 0.00, 0xC58AA8},
    {0.72, 0.18, 3.5, 0.8, 0.05, 0x9A6296},
    {0.82, 0.16, 4.5, 0.7, 0.20, 0x6A3E7C},
    {0.98, 0.18, 5.0, 0.6, 0.35, 0x3E2456},
    {1.12, 0.16, 6.0, 0.5, 0.55, 0x1E1232},
};
constexpr int kRidgeCount = sizeof kRidges / sizeof kRidges[0];

// Sky, sun, clouds and ridges above the water line; x and y in pixels.
class SunsetScene {
public:
    SunsetScene(int width, int height) : width(width), height(height) {
        for (int i = 0; i < kRidgeCount; ++i) {
            const Ridge& r = kRidges[i];
            tops[i].resize(size_t(width));
            for (int x = 0; x < width; ++x) {
                const double n = fbm(x * r.frequency / width, i * 7.0, 6, 0.5, 40 + i);
                const double crest = 1 - std::fabs(n) * 2;
                const double shape = r.sharpness * crest + (1 - r.sharpness) * n;
                const double side = 2.0 * x / width - 1;
                tops[i][size_t(x)] =
                    height * (r.baseline - r.amplitude * shape - r.sideRise * side * side);
            }
        }
    }

    Color at(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        for (int i = kRidgeCount - 1; i >= 0; --i)
            if (y >= tops[i][size_t(x)]) return ridgeColor(i, x, y);
        return sky(x, y);
    }

private:
    Color sky(int x, int y) const {
        static const Gradient ramp({{0.0, hex(0x1F2A66)},
                                    {0.2, hex(0x4A3A8C)},
                                    {0.36, hex(0xC0608A)},
                                    {0.48, hex(0xFF9A5A)},
                                    {0.58, hex(0xFFD08A)},
                                    {1.0, hex(0xFFE6B0)}});
        const double v = double(y) / height;
        Color c = ramp.at(v);
        const double dx = x - kSunX * width, dy = y - kSunY * height;
        const double d = std::sqrt(dx * dx + dy * dy) / height;
        c = c + hex(0xFFA860) * (0.6 * std::exp(-d * 7));
        c = mix(c, hex(0xFFF8E0), smoothstep(kSunRadius + 0.005, kSunRadius - 0.005, d));
        // Thin clouds stretched along the horizon, lit from below by the sun.
        const double n = fbm(x * 2.5 / width, y * 14.0 / height, 5, 0.55, 7);
        const double cloud = smoothstep(0.1, 0.5, n) * smoothstep(0.05, 0.25, v) * smoothstep(0.7, 0.45, v);
        c = mix(c, mix(hex(0xFFB08A), hex(0x6A3A7A), smoothstep(0.6, 0.1, v)), cloud * 0.7);
        return c;
    }

    Color ridgeColor(int i, int x, int y) const {
        // Mist gathers in the valleys below each crest line.
        const double depth = (y - tops[i][size_t(x)]) / height;
        const double misty = (0.35 - 0.06 * i) * smoothstep(0.0, 0.15, depth);
        const Color lit = mix(hex(kRidges[i].color), hex(0xFFC0A0), 0.25 * std::exp(-depth * 40) / (1 + i));
        return mix(lit, hex(0xF0A8A8) * (1 - 0.12 * i), std::max(0.0, misty));
    }

    static constexpr double kSunX = 0.56, kSunY = 0.4, kSunRadius = 0.065;
    int width, height;
    std::vector<double> tops[kRidgeCount];
};
}  // namespace

Image paintMountains(int width, int height) {
    const int waterTop = int(height * 0.74);
    const SunsetScene scene(width, waterTop);
    Image img(width, height);
    for (int y = 0; y < waterTop; ++y)
        for (int x = 0; x < width; ++x) img.at(x, y) = scene.at(x, y);
    // The lake mirrors the scene, broken into ripples that widen towards the viewer.
    for (int y = waterTop; y < height; ++y) {
        const double nearness = double(y - waterTop) / (height - waterTop);
        for (int x = 0; x < width; ++x) {
            const double wave = fbm(x * 5.0 / width, y * 60.0 / height, 3, 0.5, 300);
            const int mx = x + int(std::lround(wave * (1 + 8 * nearness)));
            const int my = std::max(0, waterTop - 1 - (y - waterTop) - int(wave * 2));
            const Color reflected = scene.at(mx, my);
            const double glint = 0.25 * smoothstep(0.2, 0.5, wave) * (1 - nearness);
            img.at(x, y) = mix(reflected * 0.8, hex(0x241A48), 0.1 + 0.5 * nearness) + hex(0xFFD0A0) * glint;
        }
    }
    return img;
}

Image paintNebula(int width, int height) {
    const double scale = 2.0 / width;
    // A winding lane across the picture holds the cloud; space outside stays dark.
    std::vector<double> laneY(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        laneY[size_t(x)] = 0.2 + 0.45 * x * scale + 0.35 * fbm(x * scale * 0.8, 3.5, 3, 0.5, 16);
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double px = x * scale, py = y * scale;
            // Warping the field by itself gives the wisps and curls of gas.
            const double qx = fbm(px, py, 4, 0.5, 11);
            const double qy = fbm(px + 5.2, py + 1.3, 4, 0.5, 12);
            const double rx = fbm(px + 1.6 * qx + 1.7, py + 1.6 * qy + 9.2, 6, 0.5, 13);
            const double ry = fbm(px + 1.6 * qx + 8.3, py + 1.6 * qy + 2.8, 3, 0.5, 14);
            const double glow = smoothstep(-0.35, 0.55, rx);
            const double dust = smoothstep(0.05, 0.5, fbm(px * 2.5 + 4, py * 2.5, 5, 0.55, 15));
            Color gas = mix(hex(0xE0407A), hex(0x30C0D0), smoothstep(-0.35, 0.35, ry));
            gas = mix(gas, hex(0xFFE0B8), smoothstep(0.45, 0.85, rx) * 0.85);
            const double lane = smoothstep(0.75, 0.15, std::fabs(py - laneY[size_t(x)] + 0.2 * qy));
            const double density = glow * std::sqrt(glow) * (1 - 0.75 * dust) * lane;
            img.at(x, y) = hex(0x05040E) + gas * (1.25 * density) + hex(0x301860) * (0.35 * glow);
        }
    // Stars: many faint, the first few bright with a soft halo and four spikes.
    Rng rng(2024);
    const int count = width * height / 700;
    const int bigCount = 14;
    for (int s = 0; s < count; ++s) {
        const double sx = rng.range(0, width), sy = rng.range(0, height);
        const bool big = s < bigCount;
        const double bright = big ? rng.range(1.2, 2.2) : std::pow(rng.uniform(), 3.0) * 0.9 + 0.08;
        const Color tint = mix(hex(0xA8C4FF), hex(0xFFE2B8), rng.uniform());
        const int reach = big ? 16 : 2;
        for (int y = int(sy) - reach; y <= int(sy) + reach; ++y)
            for (int x = int(sx) - reach; x <= int(sx) + reach; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                const double dx = x + 0.5 - sx, dy = y + 0.5 - sy;
                double light = std::exp(-(dx * dx + dy * dy) / 0.7);
                if (big) {
                    light += 0.2 * std::exp(-(dx * dx + dy * dy) / 14);
                    light += 0.45 * std::exp(-std::fabs(dx) * 0.3 - dy * dy * 3);
                    light += 0.45 * std::exp(-std::fabs(dy) * 0.3 - dx * dx * 3);
                }
                img.at(x, y) = img.at(x, y) + tint * (bright * light);
            }
    }
    return img;
}

Image paintIslands(int width, int height) {
    const double scale = 4.0 / width;
    std::vector<double> land(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            land[size_t(y) * width + x] = fbm(x * scale, y * scale, 8, 0.52, 77) - 0.05;
    auto heightAt = [&](int x, int y) {
        return land[size_t(std::clamp(y, 0, height - 1)) * width + std::clamp(x, 0, width - 1)];
    };
    const Gradient sea({{-0.6, hex(0x071E48)}, {-0.25, hex(0x0F4A8A)}, {-0.06, hex(0x1F86B8)},
                        {0.0, hex(0x5CD0D6)}});
    const Gradient ground({{0.0, hex(0xE9D9A6)}, {0.025, hex(0xD8C98E)}, {0.05, hex(0x7DB550)},
                           {0.16, hex(0x4E8F3A)}, {0.28, hex(0x2E6530)}, {0.38, hex(0x7A6A52)},
                           {0.48, hex(0x9A9088)}, {0.55, hex(0xF4F4F8)}});
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double h = heightAt(x, y);
            if (h < 0) {
                Color c = sea.at(h);
                // Surf: bands of foam that follow the coast.
                const double foam = smoothstep(-0.035, 0.0, h) * (0.5 + 0.5 * std::sin(h * 520));
                img.at(x, y) = mix(c, hex(0xF0FAFF), foam * 0.45);
                continue;
            }
            // Light from the upper left on the slopes.
            const double gx = (heightAt(x + 1, y) - heightAt(x - 1, y)) * width * 0.4;
            const double gy = (heightAt(x, y + 1) - heightAt(x, y - 1)) * width * 0.4;
            const double len = std::sqrt(gx * gx + gy * gy + 1);
            const double light = (0.6 * gx + 0.6 * gy + 0.55) / len;
            img.at(x, y) = ground.at(h) * (0.5 + 0.6 * std::max(0.0, light));
        }
    return img;
}

Image paintAurora(int width, int height) {
    Image img(width, height);
    const Gradient sky({{0.0, hex(0x03061A)}, {0.6, hex(0x0A1A36)}, {1.0, hex(0x12344A)}});
    const Gradient curtain({{0.0, hex(0x40FFA0)}, {0.35, hex(0x20C0A0)}, {0.7, hex(0x6A40D0)},
                            {1.0, hex(0x200830)}});
    // Lower edges of two curtains of light, as a share of the height.
    struct Band {
        double base, swing, waves, strength;
        uint32_t seed;
    };
    const Band bands[] = {{0.40, 0.13, 0.9, 1.0, 61}, {0.24, 0.05, 1.6, 0.55, 62}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            Color c = sky.at(v);
            for (const Band& b : bands) {
                const double edge = b.base + b.swing * std::sin(u * b.waves * 2 * M_PI + b.seed) +
                                    0.09 * fbm(u * 6, 0.5, 4, 0.5, b.seed);
                const double above = edge - v;  // the light rises from its lower edge
                if (above < -0.03) continue;
                const double fall = above < 0 ? std::exp(-above * above / 0.0008) : std::exp(-above / 0.07);
                // Vertical rays: noise stretched far along the height.
                const double rays = 0.55 + 0.45 * fbm(u * 40, v * 1.5, 3, 0.5, b.seed + 10);
                c = c + curtain.at(std::max(0.0, above) / 0.2) * (fall * rays * b.strength);
            }
            img.at(x, y) = c;
        }
    // Stars behind the light, fainter where it shines.
    Rng rng(99);
    for (int s = 0; s < width * height / 500; ++s) {
        const int x = int(rng.range(0, width)), y = int(rng.range(0, height * 0.75));
        const double bright = 0.2 + 0.6 * std::pow(rng.uniform(), 3.0);
        img.at(x, y) = img.at(x, y) + hex(0xE0E8FF) * bright;
    }
    // Snowy hills, their crests catching the green light, and a row of pines.
    std::vector<double> hill(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        hill[size_t(x)] = height * (0.82 - 0.12 * fbm(x * 2.0 / width, 0.3, 5, 0.5, 64));
    for (int x = 0; x < width; ++x)
        for (int y = int(hill[size_t(x)]); y < height; ++y) {
            const double below = (y - hill[size_t(x)]) / height;
            const Color snow = mix(hex(0x4A7888), hex(0x14203A), smoothstep(0.0, 0.2, below));
            img.at(x, y) = snow + hex(0x30FF90) * (0.12 * std::exp(-below * 60));
        }
    for (int t = 0; t < 26; ++t) {
        const double tx = rng.range(0, width);
        const double th = height * rng.range(0.06, 0.14);
        const double baseY = hill[size_t(std::min(width - 1, int(tx)))] + height * 0.02;
        for (int y = int(baseY - th); y < int(baseY) && y < height; ++y)
            for (int x = int(tx - th * 0.3); x <= int(tx + th * 0.3); ++x) {
                if (x < 0 || x >= width || y < 0) continue;
                const double down = (y - (baseY - th)) / th;  // 0 at the tip, 1 at the foot
                const double tier = std::fmod(down * 4, 1.0);  // four layers of branches
                if (std::fabs(x + 0.5 - tx) < th * 0.3 * down * (0.55 + 0.45 * tier))
                    img.at(x, y) = hex(0x060A12);
            }
    }
    return img;
}
