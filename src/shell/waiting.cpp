#include "shell/waiting.h"

#include <atomic>

namespace {
// Set from the library's window thread or a signal handler, read by the main
// thread's loops.
std::atomic<bool> window_closed{false};
std::atomic<bool> focus_lost{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from signal handlers");

void closeButtonPressed() { window_closed.store(true); }
END_OF_FUNCTION(closeButtonPressed)

void focusLost() { focus_lost.store(true); }
END_OF_FUNCTION(focusLost)
}  // namespace

void installCloseButton() {
    LOCK_FUNCTION(closeButtonPressed);
    LOCK_VARIABLE(window_closed);
    set_close_button_callback(closeButtonPressed);
}

bool closeRequested() { return window_closed.load(); }

void installFocusWatch() {
    LOCK_FUNCTION(focusLost);
    LOCK_VARIABLE(focus_lost);
    set_display_switch_mode(SWITCH_BACKGROUND);
    set_display_switch_callback(SWITCH_OUT, focusLost);
}

bool takeFocusLost() { return focus_lost.exchange(false); }
void requestClose() { window_closed.store(true); }
