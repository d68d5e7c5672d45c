#include "shell/waiting.h"

#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <ctime>

#include "draw/pressqueue.h"

namespace {
// Set from the library's window thread or a signal handler, read by the main
// thread's loops.
std::atomic<bool> window_closed{false};
std::atomic<bool> focus_lost{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from signal handlers");

// Posted by everything that may make a waiting screen ready; sem_post is safe in
// signal handlers and takes no lock.
struct WakeSemaphore {
    sem_t sem;
    WakeSemaphore() { sem_init(&sem, 0, 0); }
    ~WakeSemaphore() { sem_destroy(&sem); }
    WakeSemaphore(const WakeSemaphore&) = delete;
    WakeSemaphore& operator=(const WakeSemaphore&) = delete;
};
WakeSemaphore wake;

void closeButtonPressed() {
    window_closed.store(true);
    wakeWaiters();
}
END_OF_FUNCTION(closeButtonPressed)

void focusLost() {
    focus_lost.store(true);
    wakeWaiters();
}
END_OF_FUNCTION(focusLost)

void keyChanged(int) { wakeWaiters(); }
END_OF_FUNCTION(keyChanged)

void pointerChanged(int flags) {
    int wentDown = 0;
    if (flags & MOUSE_FLAG_LEFT_DOWN) wentDown |= PressRing::kLeftBit;
    if (flags & MOUSE_FLAG_RIGHT_DOWN) wentDown |= PressRing::kRightBit;
    // The library sets mouse_b and the position before it calls us.
    if (wentDown) libraryPresses().record(wentDown, mouse_b, mouse_x, mouse_y);
    wakeWaiters();
}
END_OF_FUNCTION(pointerChanged)
}  // namespace

void wakeWaiters() { sem_post(&wake.sem); }

void sleepUntilWoken() {
    timespec until{};
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_nsec += kWakeBoundMs * 1000000L;
    until.tv_sec += until.tv_nsec / 1000000000L;
    until.tv_nsec %= 1000000000L;
    while (sem_timedwait(&wake.sem, &until) != 0 && errno == EINTR) {
    }
    // Wakes that came meanwhile are answered by the test that follows.
    while (sem_trywait(&wake.sem) == 0) {
    }
}

void installCloseButton() {
    LOCK_FUNCTION(closeButtonPressed);
    LOCK_VARIABLE(window_closed);
    LOCK_VARIABLE(wake);
    set_close_button_callback(closeButtonPressed);
}

bool closeRequested() { return window_closed.load(); }

void installFocusWatch() {
    LOCK_FUNCTION(focusLost);
    LOCK_VARIABLE(focus_lost);
    set_display_switch_mode(SWITCH_BACKGROUND);
    set_display_switch_callback(SWITCH_OUT, focusLost);
}

void installInputWatch() {
    LOCK_FUNCTION(keyChanged);
    LOCK_FUNCTION(pointerChanged);
    LOCK_VARIABLE(libraryPresses());
    keyboard_lowlevel_callback = keyChanged;
    mouse_callback = pointerChanged;
    setPressesWatched(true);
}

bool takeFocusLost() { return focus_lost.exchange(false); }

void requestClose() {
    window_closed.store(true);
    wakeWaiters();
}
