#pragma once

#include <allegro.h>

// Loads the WAV at path as a sample when it is a plain file of at most
// kMaxSoundFileBytes that passes wavFault (wavcheck.h). The library decodes the
// bytes read once, from memory: never a pipe, a device or a file changed meanwhile.
// Null on any failure, silently; the caller owns the sample.
SAMPLE* loadSoundFile(const char* path);
