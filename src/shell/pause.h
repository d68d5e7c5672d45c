#pragma once

#include "draw/bitmap.h"

// Holds a level still: shows the composed frame with the playfield dimmed under
// "Paused" and how to go on, stops the level clock, and waits until P, Pause or a left
// click in the window; other clicks and keys do nothing and start nothing later.
// composed is the whole frame, playfield the part of it to dim, a view onto it. Returns
// false when Escape or the window's close button ends the game meanwhile.
bool holdPaused(Bitmap& composed, Bitmap& playfield, int background);
