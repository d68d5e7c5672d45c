#pragma once

#include <allegro.h>

#include <string>

// Loads the WAV at path as a sample when it is a plain file of at most
// kMaxSoundFileBytes that passes wavFault (wavcheck.h). The library decodes the
// bytes read once, from memory: never a pipe, a device or a file changed meanwhile.
// Null on any failure, with why in a few words; the caller owns the sample.
SAMPLE* loadSoundFile(const char* path, std::string* why);
