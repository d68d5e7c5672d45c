#pragma once

#include <cstddef>
#include <string>

// The largest sound file the game reads: a few seconds of its effects.
constexpr std::size_t kMaxSoundFileBytes = 1u << 20;

// Whether bytes, a whole file, are a WAV the library's reader takes as it means to:
// RIFF WAVE chunks that each fit in the file, one "fmt " of PCM with 1 or 2 channels
// of 8 or 16 bits at 1 to 192000 Hz, then one "data" chunk of whole samples. Returns
// "" when so, else the fault in a few words. Touches nothing but the bytes.
std::string wavFault(const unsigned char* bytes, std::size_t size);
