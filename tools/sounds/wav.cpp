/*
 * Builds a whole WAV file in memory: a 44-byte header, then the samples. The put helpers append in
 * call order, so that order is the file layout.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>

namespace {
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Shifting sends the low byte first whatever the machine's own byte order, as WAV requires.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

std::vector<std::uint8_t> wavBytes(const std::vector<float>& sound, int rateHz) {
    constexpr int kBytesPerSample = 2;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(sound.size() * kBytesPerSample);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts everything after this field: 4 bytes of WAVE, 24 of the format chunk, 8 of the data
    // header, then the samples.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // integer PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(rateHz));
    put32(out, static_cast<std::uint32_t>(rateHz * kBytesPerSample));
    put16(out, kBytesPerSample);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : sound) {
        // Clamping must come before narrowing: 1.2 scales to 39320, which would wrap to a negative
        // sample instead of staying at 32767.
        const long v = std::clamp(std::lround(s * 32767.0), -32768L, 32767L);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}
