#pragma once

#include "image.h"

#include <string>

// Saves through the library's own writers, the type chosen by the file's extension
// (bmp, pcx, tga, and png and jpg once their add-ons are started). False on failure.
bool saveImage(const Image& image, const std::string& path);
// Saves as an 8-bit picture with its palette, which PCX packs well.
bool saveIndexedImage(const IndexedImage& image, const std::string& path);

// Either of the above, by the picture's kind.
inline bool savePicture(const Image& image, const std::string& path) {
    return saveImage(image, path);
}
inline bool savePicture(const IndexedImage& image, const std::string& path) {
    return saveIndexedImage(image, path);
}
