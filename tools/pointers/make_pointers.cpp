// make_pointers <folder>: draws the two wall-direction pointers, vert.bmp (an
// up-down double arrow) and hori.bmp (a left-right one). White arrows with a black
// outline on the mask colour, so they show on any background.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {
// Even, so that the picture's middle, where a click lands, falls between pixels 15 and
// 16 and the arrows are exactly symmetric about it.
constexpr int kSizePx = 32;
constexpr int kHalfPx = kSizePx / 2;
constexpr int kHeadLengthPx = 8;
constexpr int kShaftHalfWidthPx = 2;

// Distance from the middle in whole pixels: 0 for the two centre columns or rows.
int fromMiddle(int p) { return p < kHalfPx ? kHalfPx - 1 - p : p - kHalfPx; }

// The white body of an up-down double arrow: a 45-degree head at each end whose tips
// stop one pixel short of the edge, leaving room for the outline.
bool inVerticalArrow(int x, int y) {
    const int across = fromMiddle(x);
    const int along = fromMiddle(y);
    const int tip = kHalfPx - 2;
    if (along > tip) return false;
    if (along > tip - kHeadLengthPx) return across <= tip - along;
    return across < kShaftHalfWidthPx;
}

bool inArrow(bool vertical, int x, int y) {
    if (x < 0 || y < 0 || x >= kSizePx || y >= kSizePx) return false;
    return vertical ? inVerticalArrow(x, y) : inVerticalArrow(y, x);
}

bool touchesArrow(bool vertical, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (inArrow(vertical, x + dx, y + dy)) return true;
    return false;
}

bool savePointer(bool vertical, const std::string& path) {
    BITMAP* bmp = create_bitmap_ex(24, kSizePx, kSizePx);
    if (!bmp) return false;
    const int white = makecol24(255, 255, 255);
    const int black = makecol24(0, 0, 0);
    const int mask = makecol24(255, 0, 255);
    for (int y = 0; y < kSizePx; ++y)
        for (int x = 0; x < kSizePx; ++x) {
            int c = mask;
            if (inArrow(vertical, x, y))
                c = white;
            else if (touchesArrow(vertical, x, y))
                c = black;
            putpixel(bmp, x, y, c);
        }
    const bool ok = save_bitmap(path.c_str(), bmp, nullptr) == 0;
    destroy_bitmap(bmp);
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pointers <folder>\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "make_pointers: the library does not start\n");
        return 1;
    }
    const std::string folder = argv[1];
    for (bool vertical : {true, false}) {
        const std::string path = folder + (vertical ? "/vert.bmp" : "/hori.bmp");
        if (!savePointer(vertical, path)) {
            std::fprintf(stderr, "make_pointers: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
