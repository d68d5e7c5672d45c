#include "shell/startup.h"

#include <jpgalleg.h>
#include <loadpng.h>

#include "shell/identity.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

FONT* game_font = font;
std::atomic<int> speed_counter{0};
std::atomic<int> time_left{0};

namespace {
// Library timer units: 1193181 per second.
constexpr long kTickUnits = 47720;
constexpr long kSecondUnits = 1193181;
}  // namespace

void inc_speed_counter() { speed_counter.fetch_add(1, std::memory_order_relaxed); }
END_OF_FUNCTION(inc_speed_counter)

void dec_time_left() { time_left.fetch_sub(1, std::memory_order_relaxed); }
END_OF_FUNCTION(dec_time_left)

bool init() {
    if (allegro_init() != 0) return false;
    titleWindow();
    jpgalleg_init();
    loadpng_init();
    install_timer();
    install_keyboard();
    install_mouse();
    set_color_depth(16);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, kScreenWidthPx, kScreenHeightPx, 0, 0) != 0)
        return false;
    LOCK_FUNCTION(inc_speed_counter);
    LOCK_FUNCTION(dec_time_left);
    install_int_ex(inc_speed_counter, kTickUnits);
    install_int_ex(dec_time_left, kSecondUnits);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    return true;
}

FONT* fontFromDatafile(const DATAFILE* data) {
    if (!data) return nullptr;
    for (int i = 0; i < kFontObject; ++i)
        if (data[i].type == DAT_END) return nullptr;
    if (data[kFontObject].type != DAT_FONT) return nullptr;
    return static_cast<FONT*>(data[kFontObject].dat);
}
