#pragma once

#include <functional>

// SIGTERM, SIGINT and SIGHUP ask the game to end as the window's close button does:
// every screen unwinds, a name being typed is kept and the game exits normally.
// SIGPIPE is ignored, so a lost display shows as an error rather than killing the
// game. Call once, after the library started (it installs handlers of its own).
void installQuitSignals();

// When the connection to the X server breaks, ends the game at once with one line on
// stderr and status 1, before the library's exit code can wait on a display that is
// gone, after the last words below. Every file the game writes is replaced whole or not
// at all, so nothing is left half written. Call once, after the window opened.
void installDisplayLossHandler();

// What must still be done when the display is lost (keeping a name being typed): called
// once, on whichever thread found the display gone, just before the game ends. Empty:
// nothing. The main thread sets it while it holds something to keep; setting it again
// waits while the words run, and then the game has ended, so what they use may be freed
// once they are taken back. The words must not set them again.
void setLastWords(std::function<void()> words);

// Ends the game for a lost display, from any thread: one line on stderr, the last
// words, status 1. Never returns.
[[noreturn]] void endForLostDisplay();
