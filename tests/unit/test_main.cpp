// Runs the unit tests on Allegro without a display: memory bitmaps, fonts, picture
// loading and drawing work, in the game's red-green-blue 5-6-5 pixel layout.
#include <allegro.h>
#include <gtest/gtest.h>
#include <jpgalleg.h>
#include <loadpng.h>

#include <cerrno>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    jpgalleg_init();
    loadpng_init();
    set_color_depth(16);
    _rgb_r_shift_16 = 11;
    _rgb_g_shift_16 = 5;
    _rgb_b_shift_16 = 0;
    return RUN_ALL_TESTS();
}
