#pragma once

#include <string>

// A text to draw with its top-left corner at (x, y), in a 16-bit colour.
struct PlacedText {
    std::string text;
    int x;
    int y;
    int color;
};
