// Any bytes as pics/fonts.dat: the check must never read outside them, whatever
// counts and sizes they claim.
#include <cstddef>
#include <cstdint>

#include "files/datafilecheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    datafileFault(data, size);
    return 0;
}
