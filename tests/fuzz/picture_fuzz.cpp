// Any bytes as the start of a picture or pointer file, under each name the loader
// tells apart by its extension.
#include <cstddef>
#include <cstdint>

#include "files/picturecheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const char* name : {"a.bmp", "a.pcx", "a.tga", "a.png", "a.jpg", "a.lbm"})
        pictureFault(name, data, size);
    return 0;
}
