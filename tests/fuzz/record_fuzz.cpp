// Any bytes as a replay record, as they come and sealed behind a valid magic number,
// version and checksum so that the fields themselves are reached (a whole record file
// is sealed anew, so that a mutated one still reads): nothing crashes, whatever reads
// as a record follows the rules, encodes back to the same bytes, starts a level on
// every picture size it holds, and plays headless through the rules within a bound of
// ticks without hanging.
#include <allegro.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "playfield/game.h"
#include "replay/playback.h"
#include "replay/record.h"

namespace {

// About a minute and a half of play: far more than a level start needs to show, few
// enough to keep each input quick.
constexpr std::uint32_t kMaxTicks = 2000;
constexpr std::size_t kHeaderBytes = sizeof recordformat::kMagic + 2;
constexpr std::size_t kChecksumBytes = 4;

void play(const Record& record) {
    for (const GameInput& in : record.inputs)
        if (in.kind == InputKind::kLevelStart && Game(1, Bitmap(in.x, in.y)).error()) std::abort();
    playWithoutWindow(record, nullptr, ENCLOSE_MICE_FOLDER, kMaxTicks);
}

void check(const std::vector<unsigned char>& bytes) {
    Record record;
    std::string why;
    if (!decodeRecord(bytes.data(), bytes.size(), &record, &why)) {
        if (why.empty()) std::abort();
        return;
    }
    std::vector<unsigned char> again;
    if (!recordFault(record).empty() || !encodeRecord(record, &again, &why) || again != bytes)
        std::abort();
    play(record);
}

bool isRecordFile(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderBytes + kChecksumBytes) return false;
    for (std::size_t i = 0; i < sizeof recordformat::kMagic; ++i)
        if (data[i] != recordformat::kMagic[i]) return false;
    return true;
}

}  // namespace

// Memory bitmaps in the game's 16-bit pixels, without a display.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) std::abort();
    set_color_depth(16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(std::vector<unsigned char>(data, data + size));
    const bool whole = isRecordFile(data, size);
    const std::uint8_t* body = whole ? data + kHeaderBytes : data;
    const std::size_t bodySize = whole ? size - kHeaderBytes - kChecksumBytes : size;
    std::vector<unsigned char> sealed(recordformat::kMagic, recordformat::kMagic + sizeof recordformat::kMagic);
    sealed.push_back(recordformat::kVersion & 0xFF);
    sealed.push_back(recordformat::kVersion >> 8);
    sealed.insert(sealed.end(), body, body + bodySize);
    const std::uint32_t crc = recordformat::crc32(sealed.data(), sealed.size());
    for (int i = 0; i < 4; ++i) sealed.push_back(static_cast<unsigned char>(crc >> (8 * i)));
    check(sealed);
    return 0;
}
