#pragma once

#include <string>

#include "harness/x_client.h"

// What xprop prints of the window's class, title and icon on display, or "" when
// xprop cannot run or does not finish in time. scratchDir holds its output file.
std::string windowIdentity(const std::string& display, WindowId window,
                           const std::string& scratchDir);
