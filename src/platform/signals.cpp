#include "platform/signals.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

#include "platform/inputsource.h"

namespace {
constexpr int kDisplayLostStatus = 1;

void quitSignal(int) { requestClose(); }

// Xlib's own handler calls exit(), whose handlers would wait for the library's
// display thread, which may hold the lock this thread needs: the game hung. Only
// async-signal-safe calls here.
int displayLost(Display*) {
    static const char kLine[] = "enclose: the connection to the X server was lost\n";
    const ssize_t ignored = write(STDERR_FILENO, kLine, sizeof kLine - 1);
    (void)ignored;
    _exit(kDisplayLostStatus);
}
}  // namespace

void installQuitSignals() {
    struct sigaction action {};
    action.sa_handler = quitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted, so that no read or write of the game fails half-way.
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

void installDisplayLossHandler() { XSetIOErrorHandler(displayLost); }
