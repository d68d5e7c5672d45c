#pragma once

#include <allegro.h>

#include <atomic>

#include "shell/options.h"

// The font of all text. Points at the library's font until the game's font loads;
// never owned.
extern FONT* game_font;
// Game ticks: the 40 ms timer adds 1; the level loop resets it and counts it down.
extern std::atomic<int> speed_counter;
// Level clock in seconds: the one-second timer subtracts 1, also below 0, except while
// time_stopped is set.
extern std::atomic<int> time_left;
extern std::atomic<bool> time_stopped;

// Under the game's data folder.
constexpr const char* kFontDatafile = "pics/fonts.dat";
constexpr int kFontObject = 22;

void inc_speed_counter();
void dec_time_left();

// Starts the library, the picture add-ons, keyboard, mouse and timers, opens the
// 16-bit window that shows the 640 by 480 frame at the asked scale (by default the
// largest that fits the desktop; scale 1 when a larger window cannot open) and seeds
// the random generator. Returns false, with the library's reason in allegro_error,
// when the library or the window cannot start.
bool init(const Options& options);

// The font datafile at path, or null. A file that is there but not a datafile the
// game can load safely never reaches the library's loader: one line on stderr names
// it and says the built-in font is used instead.
DATAFILE* loadFontDatafile(const char* path);

// The font at object 22 of a loaded font datafile, or null when the datafile holds
// fewer objects or another kind of object there.
FONT* fontFromDatafile(const DATAFILE* data);
