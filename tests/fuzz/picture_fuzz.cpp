// Any bytes as the start of a picture or pointer file, under each name the loader
// tells apart by its extension, as the whole file and as the start of a larger one.
#include <cstddef>
#include <cstdint>

#include "files/picturecheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const char* name : {"a.bmp", "a.pcx", "a.tga", "a.png", "a.jpg", "a.lbm"})
        for (std::size_t fileBytes : {size, kMaxPictureFileBytes}) pictureFault(name, data, size, fileBytes);
    return 0;
}
