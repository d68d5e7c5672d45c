#pragma once

#include <allegro.h>

#include <string>

// Cuts that keep a line of text inside the window. Cuts fall between UTF-8
// characters, never inside one.

// head + middle + tail when that is at most maxWidthPx wide in textFont; otherwise
// head + the longest start of middle that fits + "..." + tail.
std::string fitKeepingStart(FONT* textFont, const std::string& head, const std::string& middle,
                            const std::string& tail, int maxWidthPx);

// head + middle when that is at most maxWidthPx wide; otherwise head + "..." + the
// longest end of middle that fits.
std::string fitKeepingEnd(FONT* textFont, const std::string& head, const std::string& middle,
                          int maxWidthPx);
