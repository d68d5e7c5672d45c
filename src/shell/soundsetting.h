#pragma once

#include <string>

// The player's sound choice, kept between runs in the file "sound" of the game's
// configuration folder: "sound=off" or "sound=on".

// $XDG_CONFIG_HOME/enclose/sound when that variable is an absolute path, else
// $HOME/.config/enclose/sound; empty when neither gives an absolute folder. The
// arguments are the variables' values, null when unset.
std::string soundSettingPath(const char* xdgConfigHome, const char* home);

// True when the file says the sound is off; false when it is missing, unreadable or says
// anything else.
bool readSoundOff(const std::string& path);

// Writes the choice whole or not at all: a temporary file beside it, renamed over it.
// Missing folders on the way are made, readable by the owner alone. False on failure,
// with the old file untouched.
bool writeSoundOff(const std::string& path, bool off);
