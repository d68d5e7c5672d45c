// Any bytes as a sound file: the check must never read past them, whatever its
// chunks claim.
#include <cstddef>
#include <cstdint>

#include "files/wavcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wavFault(data, size);
    return 0;
}
