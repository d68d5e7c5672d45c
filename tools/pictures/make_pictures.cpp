// make_pictures <folder>: paints the background pictures that levels reveal, those of
// the list in pictures.txt.
#include "picture_table.h"

#include <allegro.h>
#include <jpgalleg.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdio>
#include <string>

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
        if (!p.make(path)) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
