#pragma once

#include <allegro.h>

#include <atomic>

// The font of all text. Points at the library's font until the game's font loads;
// never owned.
extern FONT* game_font;
// Game ticks: the 40 ms timer adds 1; the level loop resets it and counts it down.
extern std::atomic<int> speed_counter;
// Level clock in seconds: the one-second timer subtracts 1, also below 0.
extern std::atomic<int> time_left;

constexpr int kScreenWidthPx = 640;
constexpr int kScreenHeightPx = 480;
constexpr int kTickMs = 40;
// Under the game's data folder.
constexpr const char* kFontDatafile = "pics/fonts.dat";
constexpr int kFontObject = 22;

void inc_speed_counter();
void dec_time_left();

// Starts the library, the picture add-ons, keyboard, mouse and timers, opens the
// 640 by 480 16-bit window and seeds the random generator. Returns false, with the
// library's reason in allegro_error, when the library or the window cannot start.
bool init();

// The font at object 22 of a loaded font datafile, or null when the datafile holds
// fewer objects or another kind of object there.
FONT* fontFromDatafile(const DATAFILE* data);
