/*
 * Computes three abstract pictures, working out the colour of a pixel from its position alone.
 * Marble and quasicrystal turn a scalar field, warped noise or summed waves, into colour through
 * the shared cosinePalette. Stained glass first scatters coloured seeds over a grid, then gives a
 * pixel the colour of its nearest seed and draws lead where the two nearest are almost equally
 * far.
 */
#include "paintings.h"

#include "noise.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTau = 2 * M_PI;

// A colour wheel as a sum of cosines: smooth, bright and endlessly repeating.
Color cosinePalette(double t, Color phase) {
    // The colours repeat whenever t grows by 1, so t needs no clamping; phase shifts the channels
    // against each other.
    return {0.5 + 0.5 * std::cos(kTau * (t + phase.r)), 0.5 + 0.5 * std::cos(kTau * (t + phase.g)),
            0.5 + 0.5 * std::cos(kTau * (t + phase.b))};
}
}  // namespace

Image paintMarble(int width, int height) {
    const double scale = 1.8 / width;
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double px = x * scale, py = y * scale;
            // Noise pushed around by noise: the swirls of ink floating on water.
            const double wx = fbm(px, py, 4, 0.5, 501);
            // Another seed and offset make this push independent of wx; equal pushes would move
            // the noise along one diagonal only.
            const double wy = fbm(px + 3.1, py - 1.7, 4, 0.5, 502);
            const double t = fbm(px + 2 * wx, py + 2 * wy, 5, 0.5, 503);
            const Color c = cosinePalette(t * 1.2 + 0.2 * wx, {0.0, 0.1, 0.2});
            // Fine veins that follow the swirls.
            const double vein = 0.5 + 0.5 * std::sin(6 * t + 3 * wy);
            img.at(x, y) = c * (0.6 + 0.4 * vein);
        }
    return img;
}

Image paintQuasicrystal(int width, int height) {
    const int waves = 7;
    const double wavelengthPx = 30;
    const double k = kTau / wavelengthPx;
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double px = x - width / 2.0 + 0.5, py = y - height / 2.0 + 0.5;
            double sum = 0;
            for (int i = 0; i < waves; ++i) {
                // Directions cover half a turn, because a wave and its opposite have the same
                // cosine.
                const double a = i * M_PI / waves;
                sum += std::cos(k * (px * std::cos(a) + py * std::sin(a)));
            }
            const double v = sum / waves;
            const double r = std::sqrt(px * px + py * py) / height;
            Color c = cosinePalette(v * 0.9 + r * 0.6, {0.55, 0.65, 0.8});
            // Troughs at v = -0.9 or below keep 35% of their brightness, and crests from 0.6 up
            // keep it in full.
            c = c * (0.35 + 0.65 * smoothstep(-0.9, 0.6, v));
            img.at(x, y) = c * (1.05 - 0.35 * r);
        }
    return img;
}

Image paintStainedGlass(int width, int height) {
    // One seed per cell of a coarse grid, jittered: panes of similar size.
    const int cellPx = 42;
    // A seed in column c lies within 0.4 cells of c * cellPx, so the two extra columns let seeds
    // reach both edges: a width of 640 gives 17 columns, the last around x = 672.
    const int cols = width / cellPx + 2, rows = height / cellPx + 2;
    struct Pane {
        double x, y;
        Color color;
    };
    const Color jewels[] = {hex(0xB3122E), hex(0x1E3FA8), hex(0x0E7C5A), hex(0x6B1FA0),
                            hex(0xD9641E), hex(0x138BB0), hex(0x8FB01E), hex(0xC21E7A)};
    const double cx = width / 2.0, cy = height / 2.0;
    // Panes take three draws each, for x, y and colour. Another draw or a different order would
    // change the panes that follow.
    Rng rng(77);
    std::vector<Pane> panes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            Pane p;
            p.x = (c - 0.5 + rng.range(0.1, 0.9)) * cellPx;
            p.y = (r - 0.5 + rng.range(0.1, 0.9)) * cellPx;
            // A rose window: a golden heart, then rings of petals in turning colours.
            const double dist = std::hypot(p.x - cx, p.y - cy);
            const double angle = std::atan2(p.y - cy, p.x - cx) + M_PI;
            const int ring = int(dist / 70);
            // Petal 5 of ring 2 takes jewel (5 + 6) % 8 = 3. An angle of a full turn gives petal
            // 12, which the remainder still keeps inside the table.
            const int petal = int(angle / kTau * 12);
            if (ring == 0)
                p.color = mix(hex(0xFFC83A), hex(0xF08A1E), rng.uniform());
            else
                p.color = jewels[(petal + ring * 3) % 8] * rng.range(0.85, 1.15);
            panes.push_back(p);
        }
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int gc = x / cellPx + 1, gr = y / cellPx + 1;
            double d1 = 1e9, d2 = 1e9;
            const Pane* nearest = nullptr;
            // Only nearby cells are searched, clipped to the grid. The pixel's own cell is always
            // among them, so nearest is set before it is used.
            for (int r = std::max(0, gr - 2); r <= std::min(rows - 1, gr + 2); ++r)
                for (int c = std::max(0, gc - 2); c <= std::min(cols - 1, gc + 2); ++c) {
                    const Pane& p = panes[size_t(r) * cols + c];
                    const double d = std::hypot(x + 0.5 - p.x, y + 0.5 - p.y);
                    if (d < d1) {
                        // The old nearest distance must move to d2 before d1 is overwritten.
                        d2 = d1;
                        d1 = d;
                        nearest = &p;
                    } else if (d < d2) {
                        d2 = d;
                    }
                }
            // Half the difference of the two nearest distances is the distance to the lead.
            const double edge = (d2 - d1) / 2;
            const double texture = 0.12 * fbm(x * 0.08, y * 0.08, 3, 0.5, 808);
            const double backlight = 1.25 - 0.55 * std::hypot(x - cx, y - cy * 0.6) / width;
            // The glow factor falls from 1.2 at the seed to 0.8 at 42 pixels from it, as d1 / 3
            // reaches 14.
            Color glass = nearest->color * (backlight * (0.8 + 0.4 * smoothstep(14, 0, d1 / 3)) + texture);
            // Solid lead up to 1.6 pixels from the border, none from 2.6; an edge of 2.1 mixes
            // half and half.
            const double lead = smoothstep(2.6, 1.6, edge);
            // Dark lead with a dull sheen along its middle.
            const Color leadColor = hex(0x141216) + hex(0x3A3A40) * smoothstep(1.2, 0.0, edge);
            img.at(x, y) = mix(glass, leadColor, lead);
        }
    return img;
}
