// The least a window of the game's library can cost: the same 640 by 480 16-bit
// window with timer, keyboard and mouse, asleep on a semaphore that a 25 Hz timer
// posts. "presenting" also sends one whole 640 by 480 frame from memory to the window
// per tick. The CPU benchmark measures the game against it.
// "keyed" sends the window its other frame (the colours inverted) as soon as a key
// goes down: its keyboard callback wakes the program, which draws at once. That is
// the quickest answer to a key the library allows, and the latency benchmark measures
// the game against it; "keyed-flushing" also flushes the X connection after the blit.
// Every mode fills its window as soon as it opens, which the start-up benchmark takes
// for the floor's first frame. SCALE (1 by default) makes the window that many times
// larger each way, as the game's is at that scale.
//
//   floor sleeping|presenting|keyed|keyed-flushing [SCALE]
//
// Ends on the window's close button or SIGTERM.
#include <allegro.h>
#include <semaphore.h>
#include <xalleg.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace {
constexpr int kWidthPx = 640;
constexpr int kHeightPx = 480;
constexpr int kTicksPerSecond = 25;

enum class Mode { Sleeping, Presenting, Keyed, KeyedFlushing };
constexpr const char* kModeNames[] = {"sleeping", "presenting", "keyed", "keyed-flushing"};

sem_t tick;
std::atomic<bool> done{false};
std::atomic<bool> keyWentDown{false};

void onTick() { sem_post(&tick); }
END_OF_FUNCTION(onTick)

void onKey(int scancode) {
    // The high bit marks a release.
    if (scancode & 0x80) return;
    keyWentDown.store(true);
    sem_post(&tick);
}
END_OF_FUNCTION(onKey)

void finish() {
    done.store(true);
    sem_post(&tick);
}
END_OF_FUNCTION(finish)

void onSignal(int) { finish(); }
}  // namespace

int main(int argc, char** argv) {
    constexpr int kModes = static_cast<int>(std::size(kModeNames));
    int mode = 0;
    const bool argsFit = argc == 2 || argc == 3;
    while (argsFit && mode < kModes && std::strcmp(argv[1], kModeNames[mode]) != 0) ++mode;
    const int scale = argc == 3 ? std::atoi(argv[2]) : 1;
    if (!argsFit || mode == kModes || scale < 1 || scale > 4) {
        std::fprintf(stderr, "usage: %s sleeping|presenting|keyed|keyed-flushing [SCALE]\n", argv[0]);
        return 2;
    }
    const int widthPx = kWidthPx * scale, heightPx = kHeightPx * scale;
    const bool presenting = Mode(mode) == Mode::Presenting;
    const bool keyed = Mode(mode) == Mode::Keyed || Mode(mode) == Mode::KeyedFlushing;
    const bool flushing = Mode(mode) == Mode::KeyedFlushing;
    sem_init(&tick, 0, 0);
    if (allegro_init() != 0) return 1;
    // After the library's start, which puts its own handler there.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    const std::string title = std::string("floor ") + kModeNames[mode];
    set_window_title(title.c_str());
    install_timer();
    install_keyboard();
    install_mouse();
    set_color_depth(16);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, widthPx, heightPx, 0, 0) != 0) {
        std::fprintf(stderr, "floor: no window: %s\n", allegro_error);
        return 1;
    }
    clear_to_color(screen, makecol(255, 255, 255));
    XLOCK();
    XFlush(_xwin.display);
    XUNLOCK();
    LOCK_FUNCTION(onTick);
    LOCK_FUNCTION(onKey);
    LOCK_FUNCTION(finish);
    LOCK_VARIABLE(tick);
    LOCK_VARIABLE(done);
    LOCK_VARIABLE(keyWentDown);
    if (keyed) keyboard_lowlevel_callback = onKey;
    set_close_button_callback(finish);
    install_int_ex(onTick, BPS_TO_TIMER(kTicksPerSecond));

    BITMAP* frames[2] = {create_bitmap(widthPx, heightPx), create_bitmap(widthPx, heightPx)};
    if (!frames[0] || !frames[1]) return 1;
    for (int y = 0; y < heightPx; ++y)
        for (int x = 0; x < widthPx; ++x) {
            const int r = x % 256, g = y % 256, b = (x ^ y) % 256;
            putpixel(frames[0], x, y, makecol(r, g, b));
            putpixel(frames[1], x, y, makecol(255 - r, 255 - g, 255 - b));
        }
    std::printf("floor %s\n", argv[1]);
    std::fflush(stdout);
    int shown = 0;
    while (!done.load()) {
        while (sem_wait(&tick) != 0 && errno == EINTR) {
        }
        if (done.load()) break;
        if (keyed && keyWentDown.exchange(false)) {
            shown = 1 - shown;
            blit(frames[shown], screen, 0, 0, 0, 0, widthPx, heightPx);
            if (flushing) {
                XLOCK();
                XFlush(_xwin.display);
                XUNLOCK();
            }
        }
        if (presenting) blit(frames[0], screen, 0, 0, 0, 0, widthPx, heightPx);
    }
    keyboard_lowlevel_callback = nullptr;
    destroy_bitmap(frames[0]);
    destroy_bitmap(frames[1]);
    // The library's threads stop before the program's statics go.
    remove_int(onTick);
    set_close_button_callback(nullptr);
    allegro_exit();
    return 0;
}
END_OF_MAIN()
