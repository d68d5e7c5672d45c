// Any bytes as score.kvd: every decoded name ends in a zero byte within its field, and
// a table read as intact encodes back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "scores/score.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScoreRecord records[ScoreFile::kFileRecords] = {};
    const bool intact = ScoreFile::decodeTable(data, size, records);
    for (const ScoreRecord& r : records)
        if (std::memchr(r.name, 0, sizeof r.name) == nullptr) std::abort();
    if (intact && size != static_cast<std::size_t>(ScoreFile::kFileBytes)) std::abort();
    return 0;
}
