// Any bytes as a replay record, as they come and sealed behind a valid magic number,
// version and checksum so that the fields themselves are reached: nothing crashes,
// and whatever reads as a record follows the rules and encodes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "replay/record.h"

namespace {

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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(std::vector<unsigned char>(data, data + size));
    std::vector<unsigned char> sealed(recordformat::kMagic, recordformat::kMagic + sizeof recordformat::kMagic);
    sealed.push_back(recordformat::kVersion & 0xFF);
    sealed.push_back(recordformat::kVersion >> 8);
    sealed.insert(sealed.end(), data, data + size);
    const std::uint32_t crc = recordformat::crc32(sealed.data(), sealed.size());
    for (int i = 0; i < 4; ++i) sealed.push_back(static_cast<unsigned char>(crc >> (8 * i)));
    check(sealed);
    return 0;
}
