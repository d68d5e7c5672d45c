#pragma once

#include <cstddef>
#include <string>

// Limits on a picture file before the library decodes it.
constexpr std::size_t kMaxPictureFileBytes = 64u << 20;
constexpr long kMaxPictureSidePx = 8192;
// Decoded at up to 4 bytes a pixel.
constexpr long long kMaxPictureDecodedBytes = 64ll << 20;
// Enough of the start of a file to find the size in any header the game reads.
constexpr std::size_t kPictureHeaderBytes = 64 * 1024;

// Reads the width and height a picture's header declares, by the file name's
// extension as the library's loader chooses (.bmp, .pcx, .tga, .png, .jpg, .jpeg,
// .lbm; any case), from the first size bytes of a file of fileBytes bytes. Returns ""
// when both are 1 to kMaxPictureSidePx, the decoded picture fits
// kMaxPictureDecodedBytes and the file can hold what the header claims (where its
// pixels start, its chunks, at least the least data its layout packs those pixels
// into, an LBM colour map of at most 256 entries), else the fault in a few words.
// Touches nothing but the bytes.
std::string pictureFault(const std::string& fileName, const unsigned char* bytes,
                         std::size_t size, std::size_t fileBytes);
