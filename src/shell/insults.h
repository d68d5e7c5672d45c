#pragma once

#include <allegro.h>

// The texts that now and then fade in over a level, ended by the sentinel "end".
extern const char* const insults[42];

// The number of entries before the first one equal to "end", ignoring case.
int countInsults(const char* const* table);

// One insult on its way across the screen. countdown is -1 while none shows, else it
// runs from 60 down to 0, one per frame. x and y are back-buffer pixels.
struct InsultOverlay {
    int countdown = -1;
    int index = 0;
    int x = 0;
    int y = 0;
    int color = 0;
};

// Once per frame while no insult shows: one chance in 40 to start one of the first
// count insults, at a random place and in a random light colour. Draws nothing from
// the random generator while an insult shows.
void tryStartInsult(InsultOverlay& overlay, int count, FONT* textFont);

// The translucency (64 to 244) of an insult with the given countdown: it fades in
// over the first half of its 61 frames and out over the second.
int insultOpacity(int countdown);
