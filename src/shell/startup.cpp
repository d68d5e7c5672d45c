/*
 * Brings up the library, the window and the two timers that drive the game, and gets the game's
 * font out of a datafile. The timers change shared atomic counters from the library's timer
 * context, while the game reads them elsewhere. The font comes in two steps, loading the datafile
 * and then finding the font in it, and either may give null.
 */
#include "shell/startup.h"

#include <jpgalleg.h>
#include <loadpng.h>

#include "shell/identity.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "draw/plainfile.h"
#include "shell/datafilecheck.h"

#include "draw/layout.h"
#include "draw/presenter.h"
#include "shell/waiting.h"

FONT* game_font = font;
// Goes up by one with every tick, about 25 times a second.
std::atomic<int> speed_counter{0};
// Seconds, taken down by dec_time_left; the count does not stop at zero by itself.
std::atomic<int> time_left{0};
std::atomic<bool> time_stopped{false};

namespace {
// Library timer units: 1193181 per second. A tick is about 40 ms, 25 a second.
constexpr long kTickUnits = 47720;
constexpr long kSecondUnits = 1193181;
}  // namespace

void inc_speed_counter() {
    speed_counter.fetch_add(1, std::memory_order_relaxed);
    // Woken after the count went up, so that a waiter looking at once can find the new tick.
    wakeWaiters();
}
// Marks the end of the function for LOCK_FUNCTION in init, which needs it on platforms where timer
// code must be locked in memory.
END_OF_FUNCTION(inc_speed_counter)

void dec_time_left() {
    if (!time_stopped.load(std::memory_order_relaxed))
        time_left.fetch_sub(1, std::memory_order_relaxed);
}
END_OF_FUNCTION(dec_time_left)

bool init(const Options& options) {
    if (allegro_init() != 0) return false;
    titleWindow();
    jpgalleg_init();
    loadpng_init();
    install_timer();
    install_keyboard();
    install_mouse();
    // Must come before set_gfx_mode, which opens the window in this depth.
    set_color_depth(16);
    int scale = options.scale;
    if (scale == 0) {
        int desktopW = 0;
        int desktopH = 0;
        if (get_desktop_resolution(&desktopW, &desktopH) != 0) desktopW = desktopH = 0;
        scale = fittingScale(kScreenWidthPx, kScreenHeightPx, desktopW, desktopH);
    }
    // If a scaled window of 3, say, cannot be opened, scale becomes 1 and the next test tries the
    // plain size; only when that fails too does init give up.
    if (scale > 1 && set_gfx_mode(GFX_AUTODETECT_WINDOWED, kScreenWidthPx * scale,
                                  kScreenHeightPx * scale, 0, 0) != 0)
        scale = 1;
    if (scale == 1 &&
        set_gfx_mode(GFX_AUTODETECT_WINDOWED, kScreenWidthPx, kScreenHeightPx, 0, 0) != 0)
        return false;
    // Set only now, since the scale may have dropped to 1 above.
    setFrameLayout({scale, 0, 0}, kScreenWidthPx, kScreenHeightPx);
    LOCK_FUNCTION(inc_speed_counter);
    LOCK_FUNCTION(dec_time_left);
    install_int_ex(inc_speed_counter, kTickUnits);
    install_int_ex(dec_time_left, kSecondUnits);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    return true;
}

DATAFILE* loadFontDatafile(const char* path) {
    std::vector<unsigned char> bytes;
    std::string why;
    bool missing = false;
    // A missing font is no fault: the built-in one serves, as it always has.
    if (!readPlainFile(path, kMaxDatafileBytes, &bytes, &why, &missing) && missing)
        return nullptr;
    // The bytes are checked only if reading left no complaint, and the library gets to parse the
    // file only if this check finds none either.
    if (why.empty()) why = datafileFault(bytes.data(), bytes.size());
    if (why.empty()) return load_datafile(path);
    std::fprintf(stderr, "enclose: %s: %s; using the built-in font\n", path, why.c_str());
    return nullptr;
}

// The font still belongs to the datafile, so data must stay loaded as long as the font is used.
FONT* fontFromDatafile(const DATAFILE* data) {
    if (!data) return nullptr;
    // The array has no length, only an end mark, so every entry before the wanted one is checked
    // first. If the wanted one is itself the end mark, the type test below turns it away.
    for (int i = 0; i < kFontObject; ++i)
        if (data[i].type == DAT_END) return nullptr;
    if (data[kFontObject].type != DAT_FONT) return nullptr;
    return static_cast<FONT*>(data[kFontObject].dat);
}
