#pragma once

#include <allegro.h>

// The font of all text. Points at the library's font until the game's font loads;
// never owned.
extern FONT* game_font;

// Under the game's data folder.
constexpr const char* kFontDatafile = "pics/fonts.dat";
constexpr int kFontObject = 22;

// The font datafile at path, or null. A file that is there but not a datafile the
// game can load safely never reaches the library's loader: one line on stderr names
// it and says the built-in font is used instead.
DATAFILE* loadFontDatafile(const char* path);

// The font at object 22 of a loaded font datafile, or null when the datafile holds
// fewer objects or another kind of object there.
FONT* fontFromDatafile(const DATAFILE* data);
