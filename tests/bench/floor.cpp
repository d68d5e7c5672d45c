// The least a window of the game's library can cost: the same 640 by 480 16-bit
// window with timer, keyboard and mouse, asleep on a semaphore that a 25 Hz timer
// posts. "presenting" also sends one whole 640 by 480 frame from memory to the window
// per tick. The CPU benchmark measures the game against it.
//
//   floor sleeping|presenting
//
// Ends on the window's close button or SIGTERM.
#include <allegro.h>
#include <semaphore.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kWidthPx = 640;
constexpr int kHeightPx = 480;
constexpr int kTicksPerSecond = 25;

sem_t tick;
std::atomic<bool> done{false};

void onTick() { sem_post(&tick); }
END_OF_FUNCTION(onTick)

void finish() {
    done.store(true);
    sem_post(&tick);
}
END_OF_FUNCTION(finish)

void onSignal(int) { finish(); }
}  // namespace

int main(int argc, char** argv) {
    const bool presenting = argc == 2 && std::strcmp(argv[1], "presenting") == 0;
    if (argc != 2 || (!presenting && std::strcmp(argv[1], "sleeping") != 0)) {
        std::fprintf(stderr, "usage: %s sleeping|presenting\n", argv[0]);
        return 2;
    }
    sem_init(&tick, 0, 0);
    if (allegro_init() != 0) return 1;
    // After the library's start, which puts its own handler there.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    set_window_title(presenting ? "floor presenting" : "floor sleeping");
    install_timer();
    install_keyboard();
    install_mouse();
    set_color_depth(16);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, kWidthPx, kHeightPx, 0, 0) != 0) {
        std::fprintf(stderr, "floor: no window: %s\n", allegro_error);
        return 1;
    }
    LOCK_FUNCTION(onTick);
    LOCK_FUNCTION(finish);
    LOCK_VARIABLE(tick);
    LOCK_VARIABLE(done);
    set_close_button_callback(finish);
    install_int_ex(onTick, BPS_TO_TIMER(kTicksPerSecond));

    BITMAP* frame = create_bitmap(kWidthPx, kHeightPx);
    if (!frame) return 1;
    for (int y = 0; y < kHeightPx; ++y)
        for (int x = 0; x < kWidthPx; ++x) putpixel(frame, x, y, makecol(x % 256, y % 256, (x ^ y) % 256));
    std::printf("floor %s\n", argv[1]);
    std::fflush(stdout);
    while (!done.load()) {
        while (sem_wait(&tick) != 0 && errno == EINTR) {
        }
        if (presenting && !done.load()) blit(frame, screen, 0, 0, 0, 0, kWidthPx, kHeightPx);
    }
    destroy_bitmap(frame);
    // The library's threads stop before the program's statics go.
    remove_int(onTick);
    set_close_button_callback(nullptr);
    allegro_exit();
    return 0;
}
END_OF_MAIN()
