#pragma once

#include <string>

// What the command line asks of the window.
struct DisplayOptions {
    int scale = 0;  // 0: the largest that fits the desktop
    bool mute = false;  // sound off for this run, whatever was kept
};

// Reads "--scale N" (N from 1 to 4, also as "--scale=N") and "--mute". Returns
// false, with a one-line reason in error, on anything else.
bool parseDisplayOptions(int argc, const char* const* argv, DisplayOptions& options,
                         std::string& error);
