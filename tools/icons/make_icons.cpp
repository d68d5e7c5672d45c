// make_icons <folder> <source file>: draws the game's icon by code: a corner of the
// playfield with a closed area showing a sunset picture, a wall of the game's two
// colours and a white ball. Writes icon-<N>.png into folder for each desktop size and
// a C++ source holding the window's small sizes as _NET_WM_ICON data.
#include <allegro.h>
#include <loadpng.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr int kDesktopSizesPx[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kWindowSizesPx[] = {16, 32, 48};
// Samples per pixel along each axis, for smooth edges at every size.
constexpr int kSamples = 4;

struct Rgba {
    double r, g, b, a;
};

double clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

Rgba mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0, 1.0}; }

// Inside a square from lo to hi on both axes whose corners are rounded by radius.
bool inRoundedSquare(double u, double v, double lo, double hi, double radius) {
    const double cu = std::clamp(u, lo + radius, hi - radius);
    const double cv = std::clamp(v, lo + radius, hi - radius);
    if (u < lo || u > hi || v < lo || v > hi) return false;
    return std::hypot(u - cu, v - cv) <= radius;
}

// The colour at (u, v), both 0 to 1 from the top-left corner.
Rgba iconAt(double u, double v) {
    if (!inRoundedSquare(u, v, 0.02, 0.98, 0.16)) return {0, 0, 0, 0};
    if (!inRoundedSquare(u, v, 0.08, 0.92, 0.11)) return rgb(200, 200, 200);
    constexpr double kWallLeft = 0.44, kWallRight = 0.52;
    if (u < kWallLeft) {
        // The uncovered picture: a sky from gold to violet over a sun and a dark sea.
        if (v > 0.68) return mix(rgb(20, 40, 90), rgb(10, 20, 50), clamp01((v - 0.68) / 0.24));
        if (std::hypot(u - 0.28, v - 0.62) < 0.14) return rgb(255, 220, 90);
        return mix(rgb(120, 40, 140), rgb(250, 150, 50), clamp01((v - 0.1) / 0.58));
    }
    if (u < kWallRight) return v < 0.5 ? rgb(200, 0, 0) : rgb(0, 0, 200);
    if (std::hypot(u - 0.72, v - 0.34) < 0.1) return rgb(255, 255, 255);
    if (std::hypot(u - 0.76, v - 0.72) < 0.07) return rgb(255, 255, 255);
    // The open playfield with its 12-pixel grid, a few cells across.
    const double cell = std::fmod((u - kWallRight) * 9.0, 1.0);
    const double row = std::fmod(v * 9.0, 1.0);
    return cell < 0.08 || row < 0.08 ? rgb(40, 40, 100) : rgb(16, 16, 64);
}

// The icon at size by size pixels, each as 0xAARRGGBB.
std::vector<std::uint32_t> drawIcon(int size) {
    std::vector<std::uint32_t> pixels(size_t(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgba c = iconAt((x + (sx + 0.5) / kSamples) / size,
                                          (y + (sy + 0.5) / kSamples) / size);
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            auto channel = [](double v) { return std::uint32_t(std::lround(clamp01(v) * 255)); };
            const double alpha = sum.a / (kSamples * kSamples);
            const double div = sum.a > 0 ? sum.a : 1;
            pixels[size_t(y) * size + x] = channel(alpha) << 24 | channel(sum.r / div) << 16 |
                                           channel(sum.g / div) << 8 | channel(sum.b / div);
        }
    return pixels;
}

bool savePng(const std::vector<std::uint32_t>& pixels, int size, const std::string& path) {
    BITMAP* bmp = create_bitmap_ex(32, size, size);
    if (!bmp) return false;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const std::uint32_t p = pixels[size_t(y) * size + x];
            putpixel(bmp, x, y, makeacol32(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF, p >> 24));
        }
    const bool ok = save_png(path.c_str(), bmp, nullptr) == 0;
    destroy_bitmap(bmp);
    return ok;
}

bool writeWindowIconSource(const std::string& path) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return false;
    std::fprintf(out, "// Made by make_icons: the window icon as _NET_WM_ICON data.\n"
                      "#include \"platform/windowicon.h\"\n\n"
                      "const unsigned long kWindowIcon[] = {\n");
    size_t longs = 0;
    for (int size : kWindowSizesPx) {
        std::fprintf(out, "    %d, %d,\n", size, size);
        const std::vector<std::uint32_t> pixels = drawIcon(size);
        for (size_t i = 0; i < pixels.size(); ++i)
            std::fprintf(out, "%s0x%08x,%s", i % 8 == 0 ? "    " : " ", pixels[i],
                         i % 8 == 7 ? "\n" : "");
        longs += 2 + pixels.size();
    }
    std::fprintf(out, "};\n\nconst unsigned long kWindowIconLongs = %zu;\n", longs);
    return std::fclose(out) == 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons <folder> <source file>\n");
        return 2;
    }
    install_allegro(SYSTEM_NONE, &errno, atexit);
    for (int size : kDesktopSizesPx) {
        const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        if (!savePng(drawIcon(size), size, path)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (!writeWindowIconSource(argv[2])) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
