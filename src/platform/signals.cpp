#include "platform/signals.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>
#include <mutex>
#include <utility>

#include "platform/inputsource.h"

namespace {
constexpr int kDisplayLostStatus = 1;

void quitSignal(int) { requestClose(); }

std::mutex last_words_mutex;
std::function<void()> last_words;

// Xlib's own handler calls exit(), whose handlers would wait for the library's display
// thread, which may hold the lock this thread needs: the game hung.
int displayLost(Display*) { endForLostDisplay(); }
}  // namespace

// Nothing here may touch the display; the last words keep what must be kept (they
// write files only). They run with the lock held, so that whoever set them cannot take
// them back, and free what they use, until the game has ended.
void endForLostDisplay() {
    static const char kLine[] = "enclose: the connection to the X server was lost\n";
    const ssize_t ignored = write(STDERR_FILENO, kLine, sizeof kLine - 1);
    (void)ignored;
    const std::lock_guard<std::mutex> lock(last_words_mutex);
    if (last_words) last_words();
    _exit(kDisplayLostStatus);
}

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

void setLastWords(std::function<void()> words) {
    const std::lock_guard<std::mutex> lock(last_words_mutex);
    last_words = std::move(words);
}
