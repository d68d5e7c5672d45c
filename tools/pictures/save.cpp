/*
 * Copies a painted picture into a temporary Allegro bitmap, saves that by file name and frees it
 * whether or not the save succeeded. True colour is converted pixel by pixel, while indexed pixels
 * are copied unchanged and their colours go into a separate palette.
 */
#include "save.h"

#include <allegro.h>

#include <cmath>

namespace {
// Clamping comes before scaling, so an overshoot such as 1.2 becomes 255 and cannot spill into
// another channel.
int channel(double v) { return int(std::lround(clamp01(v) * 255)); }
}  // namespace

bool saveImage(const Image& image, const std::string& path) {
    BITMAP* bmp = create_bitmap_ex(24, image.width, image.height);
    if (!bmp) return false;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Color& c = image.at(x, y);
            putpixel(bmp, x, y, makecol24(channel(c.r), channel(c.g), channel(c.b)));
        }
    const bool ok = save_bitmap(path.c_str(), bmp, nullptr) == 0;
    destroy_bitmap(bmp);
    return ok;
}

bool saveIndexedImage(const IndexedImage& image, const std::string& path) {
    BITMAP* bmp = create_bitmap_ex(8, image.width, image.height);
    if (!bmp) return false;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            putpixel(bmp, x, y, image.pixels[size_t(y) * image.width + x]);
    // The library's palette holds 6 bits a channel.
    PALETTE pal;
    for (int i = 0; i < 256; ++i) {
        const Color& c = image.palette[i];
        // Dropping the low two bits maps 0 to 255 onto 0 to 63.
        pal[i].r = channel(c.r) >> 2;
        pal[i].g = channel(c.g) >> 2;
        pal[i].b = channel(c.b) >> 2;
    }
    const bool ok = save_bitmap(path.c_str(), bmp, pal) == 0;
    destroy_bitmap(bmp);
    return ok;
}
