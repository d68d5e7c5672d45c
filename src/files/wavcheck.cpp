/*
 * Walks the chunks of a WAV held in memory and names the first fault it meets, without judging the
 * samples themselves. The walk carries three things from chunk to chunk: whether the format was
 * seen, whether the samples were seen, and the bytes of one frame, by which the length of the data
 * is checked.
 */
#include "files/wavcheck.h"

#include <cstdint>
#include <cstring>

#include "files/bytes.h"

namespace {

constexpr std::size_t kRiffHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::uint32_t kFormatBytes = 16;
constexpr std::uint32_t kPcm = 1;
constexpr std::uint32_t kMaxRateHz = 192000;

}  // namespace

std::string wavFault(const unsigned char* b, std::size_t n) {
    if (n < kRiffHeaderBytes || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return "not a WAV sound";
    if (n > kMaxSoundFileBytes) return "larger than " + std::to_string(kMaxSoundFileBytes) + " bytes";
    bool format = false;
    bool data = false;
    std::uint32_t frameBytes = 0;
    // The library reads chunk after chunk to the end, unpadded, as here.
    for (std::size_t at = kRiffHeaderBytes; at + kChunkHeaderBytes <= n;) {
        const unsigned char* chunk = b + at;
        const std::uint32_t length = le32(chunk + 4);
        at += kChunkHeaderBytes;
        // at is never beyond n here, so the subtraction cannot wrap, and a length that passes
        // cannot carry at past the end.
        if (length > n - at) return "has a chunk longer than the file";
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (format || data) return "has its format in the wrong place";
            if (length < kFormatBytes) return "has a format chunk cut short";
            // Offsets count from the chunk's header, 8 bytes before its content. The last field
            // ends at byte 24, which the 16 content bytes required above cover.
            const std::uint32_t channels = le16(chunk + 10);
            const std::uint32_t rate = le32(chunk + 12);
            const std::uint32_t bits = le16(chunk + 22);
            if (le16(chunk + 8) != kPcm) return "is not plain PCM";
            if (channels != 1 && channels != 2) return "has neither 1 nor 2 channels";
            if (bits != 8 && bits != 16) return "has neither 8 nor 16 bits a sample";
            if (rate < 1 || rate > kMaxRateHz) return "has no sensible sample rate";
            format = true;
            // Two channels of 16 bits give 2 * 16 / 8 = 4, so a data chunk of 10 bytes is refused.
            // The smallest result is 1, so the remainder below never divides by zero.
            frameBytes = channels * bits / 8;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A second one would be loaded over the first, which the library then loses.
            if (!format || data) return "has its samples in the wrong place";
            if (length == 0 || length % frameBytes != 0) return "has no whole samples";
            data = true;
        }
        at += length;
    }
    if (!data) return "has no samples";
    return "";
}
