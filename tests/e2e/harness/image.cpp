/*
 * Turns pictures into PNG files and back through Allegro bitmaps, and prints and compares single
 * colours.
 */
#include "harness/image.h"

#include <allegro.h>
#include <loadpng.h>

#include <cstdlib>
#include <memory>

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    // Without int() the channels would print as characters, since std::uint8_t is a character type
    // to a stream.
    return out << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

bool nearColor(const Rgb& a, const Rgb& b, int tolerance) {
    // The subtraction is done in int, so it can go below zero without wrapping: 3 - 250 gives
    // -247, a distance of 247.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

bool savePng(const Image& image, const std::string& path) {
    if (image.empty()) return false;
    std::unique_ptr<BITMAP, void (*)(BITMAP*)> bmp(
        create_bitmap_ex(24, image.width, image.height), destroy_bitmap);
    if (!bmp) return false;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.at(x, y);
            // makecol24 packs the colour for the 24-bit bitmap made above, whatever colour depth
            // is current.
            putpixel(bmp.get(), x, y, makecol24(c.r, c.g, c.b));
        }
    return save_png(path.c_str(), bmp.get(), nullptr) == 0;
}

Image loadPng(const std::string& path) {
    Image image;
    std::unique_ptr<BITMAP, void (*)(BITMAP*)> bmp(load_png(path.c_str(), nullptr),
                                                   destroy_bitmap);
    if (!bmp) return image;
    image.width = bmp->w;
    image.height = bmp->h;
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x) {
            const int c = getpixel(bmp.get(), x, y);
            image.pixels.push_back({static_cast<std::uint8_t>(getr(c)),
                                    static_cast<std::uint8_t>(getg(c)),
                                    static_cast<std::uint8_t>(getb(c))});
        }
    return image;
}
