#pragma once

#include <string>

// The sound device, opened through the library's digital sound with as many voices as
// the game plays at once. Quietens the sound system's own complaints, so that the one
// line the game says about a missing device is all the player sees.

// True when a device opened; else why says what happened, in the game's own words.
bool openSoundDevice(int voices, int volumeHalvings, std::string* why);
// Closes the device; every voice stops.
void closeSoundDevice();
