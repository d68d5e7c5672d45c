// make_pictures <folder>: paints the background pictures that levels reveal. Every
// type the game reads is present, two pictures are larger than the 600 by 400 the
// game fits them into, and one JPEG is there that the game must never choose.
#include "paintings.h"
#include "save.h"

#include <allegro.h>
#include <jpgalleg.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {
struct Picture {
    const char* fileName;
    int width;
    int height;
    Image (*paint)(int, int);
};

const Picture kPictures[] = {
    {"mountains.bmp", 600, 400, paintMountains},
    {"julia.tga", 600, 400, paintJulia},
    {"nebula.png", 900, 600, paintNebula},
    {"islands.png", 600, 400, paintIslands},
    {"marble.png", 600, 400, paintMarble},
    {"quasicrystal.png", 600, 400, paintQuasicrystal},
    {"glass.png", 600, 400, paintStainedGlass},
    {"aurora.png", 600, 400, paintAurora},
    {"newton.jpg", 600, 400, paintNewton},
};
// 8-bit, where PCX's run-length packing pays off; larger than the game's bounds.
const char* const kMandelbrotFile = "mandelbrot.pcx";
constexpr int kMandelbrotWidth = 900, kMandelbrotHeight = 600;
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <folder>\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "make_pictures: the library does not start\n");
        return 1;
    }
    // Lets save_bitmap write PNG and JPEG files too.
    loadpng_init();
    jpgalleg_init();
    // zlib's default level: the add-on's best level takes six times as long for 8% less.
    _png_compression_level = 6;
    const std::string folder = argv[1];
    for (const Picture& p : kPictures) {
        const std::string path = folder + "/" + p.fileName;
        if (!saveImage(p.paint(p.width, p.height), path)) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const std::string path = folder + "/" + kMandelbrotFile;
    if (!saveIndexedImage(paintMandelbrot(kMandelbrotWidth, kMandelbrotHeight), path)) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
