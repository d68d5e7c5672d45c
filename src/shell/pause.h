#pragma once

#include "draw/bitmap.h"

// Holds a level still: shows the frame with the playfield dimmed under "Paused" and how
// to go on, stops the level clock, and waits until P, Pause or a left click in the
// window; other clicks and keys do nothing and start nothing later. playfield is the
// part of the frame to dim, a view onto it. Returns false when Escape or the window's
// close button ends the game meanwhile.
bool holdPaused(Bitmap& playfield);
