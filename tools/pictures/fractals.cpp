/*
 * Computes three fractals pixel by pixel, using one step for both axes so that shapes are not
 * stretched. The Mandelbrot and Julia painters share smoothEscape: the first starts z at 0 and
 * varies c, the second fixes c and varies the starting z. The Mandelbrot result holds palette
 * indices, the other two hold true colour. The Newton painter instead tints a pixel by the cube
 * root of 1 that its iteration reaches.
 */
#include "paintings.h"

#include <cmath>
#include <complex>

namespace {
// Escape count with the fractional part that removes the bands between whole counts;
// -1 for a point that never escapes.
double smoothEscape(double zr, double zi, double cr, double ci, int maxIter) {
    for (int i = 0; i < maxIter; ++i) {
        const double r2 = zr * zr, i2 = zi * zi;
        // As squaring takes |z| from 256 to 65536, the subtracted term grows from 3 to 4 and
        // cancels the step in i: 10 + 1 - 3 and 11 + 1 - 4 both give 8.
        if (r2 + i2 > 65536.0) return i + 1 - std::log2(0.5 * std::log(r2 + i2) / std::log(2.0));
        // zi goes first because it needs the old zr.
        zi = 2 * zr * zi + ci;
        zr = r2 - i2 + cr;
    }
    return -1;
}
}  // namespace

IndexedImage paintMandelbrot(int width, int height) {
    // The double spiral deep in the valley between the main bulb and its left neighbour.
    const double centerR = -0.743643887037151, centerI = 0.131825904205330;
    const double span = 0.0032;
    const int maxIter = 2000;
    const Gradient ramp({{0.0, hex(0x000764)},
                         {0.16, hex(0x206BCB)},
                         {0.42, hex(0xEDFFFF)},
                         {0.6425, hex(0xFFAA00)},
                         {0.8575, hex(0x300200)},
                         {1.0, hex(0x000764)}});
    IndexedImage img(width, height);
    img.palette[0] = hex(0x000000);
    // Entry 0 is kept for points that never escape. The ramp ends in its starting colour, so an
    // index wrapping from 255 to 1 shows no seam.
    for (int i = 1; i < 256; ++i) img.palette[i] = ramp.at((i - 1) / 255.0);
    const double step = span / width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double cr = centerR + (x - width / 2.0 + 0.5) * step;
            const double ci = centerI + (y - height / 2.0 + 0.5) * step;
            const double nu = smoothEscape(0, 0, cr, ci, maxIter);
            // Escaping points get 1 to 255: nu 100 gives 480, and 480 % 255 + 1 is 226.
            uint8_t index = 0;
            // The square root spreads the slow outer counts and packs the fast inner ones.
            if (nu >= 0) index = uint8_t(1 + int(std::sqrt(nu) * 48) % 255);
            img.pixels[size_t(y) * width + x] = index;
        }
    return img;
}

Image paintJulia(int width, int height) {
    const double cr = -0.7269, ci = 0.1889;
    const double viewWidth = 3.1;
    const int maxIter = 400;
    const int samples = 2;  // per axis: smooths the fine filaments
    const Gradient ramp({{0.0, hex(0x07021A)},
                         {0.25, hex(0x3A0C5E)},
                         {0.5, hex(0xB0307A)},
                         {0.72, hex(0xF08A3C)},
                         {0.9, hex(0xFFE7A0)},
                         {1.0, hex(0xFFFFFF)}});
    const Color inside = hex(0x10061E);
    const double step = viewWidth / width;
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color sum;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const double zr = (x - width / 2.0 + (sx + 0.5) / samples) * step;
                    const double zi = (y - height / 2.0 + (sy + 0.5) / samples) * step;
                    const double nu = smoothEscape(zr, zi, cr, ci, maxIter);
                    // Samples are coloured before averaging, since the -1 marker would distort a
                    // mean of nu. The ramp reaches its last colour at nu 249.
                    sum = sum + (nu < 0 ? inside : ramp.at(std::log(1 + nu) / std::log(250.0)));
                }
            img.at(x, y) = sum * (1.0 / (samples * samples));
        }
    return img;
}

Image paintNewton(int width, int height) {
    using C = std::complex<double>;
    const C roots[3] = {C(1, 0), C(-0.5, std::sqrt(3.0) / 2), C(-0.5, -std::sqrt(3.0) / 2)};
    const Color tints[3] = {hex(0xE8503A), hex(0x3AB8E8), hex(0xF2D14B)};
    const double step = 3.0 / width;
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            C z((x - width / 2.0) * step, (y - height / 2.0) * step);
            Color c;
            for (int i = 0; i < 60; ++i) {
                // The step below divides by z squared. With even sizes the centre pixel starts at
                // exactly 0 and stays black.
                if (std::abs(z) < 1e-9) break;
                z -= (z * z * z - 1.0) / (3.0 * z * z);
                int found = -1;
                for (int k = 0; k < 3; ++k)
                    if (std::abs(z - roots[k]) < 1e-4) found = k;
                if (found >= 0) {
                    // Slower points are darker: a root found at i = 10 keeps about 48% of its
                    // tint.
                    c = tints[found] * std::pow(0.93, i);
                    break;
                }
            }
            img.at(x, y) = c;
        }
    return img;
}
