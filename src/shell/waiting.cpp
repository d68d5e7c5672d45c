#include "shell/waiting.h"

#include <atomic>

namespace {
// Set from the library's window thread, read by the main thread's loops.
std::atomic<bool> window_closed{false};

void closeButtonPressed() { window_closed.store(true); }
END_OF_FUNCTION(closeButtonPressed)
}  // namespace

void installCloseButton() {
    LOCK_FUNCTION(closeButtonPressed);
    LOCK_VARIABLE(window_closed);
    set_close_button_callback(closeButtonPressed);
}

bool closeRequested() { return window_closed.load(); }
