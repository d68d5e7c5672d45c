// Runs the end-to-end tests. The library is started without a display, only to
// read datafiles and write screenshots; the game runs as a process of its own.
#include <allegro.h>
#include <gtest/gtest.h>
#include <loadpng.h>

#include <cerrno>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    loadpng_init();
    set_color_depth(24);
    return RUN_ALL_TESTS();
}
