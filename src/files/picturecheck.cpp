#include "files/picturecheck.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "files/bytes.h"

namespace {

constexpr long kDecodedBytesPerPixel = 4;

std::string lowerExtension(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    const size_t slash = fileName.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = fileName.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string sizeFault(long long w, long long h) {
    if (w < 1 || h < 1) return "declares no pixels";
    if (w > kMaxPictureSidePx || h > kMaxPictureSidePx)
        return "declares " + std::to_string(w) + " by " + std::to_string(h) +
               " pixels, more than " + std::to_string(kMaxPictureSidePx) + " a side";
    if (w * h * kDecodedBytesPerPixel > kMaxPictureDecodedBytes)
        return "declares " + std::to_string(w) + " by " + std::to_string(h) +
               " pixels, too many to decode";
    return "";
}

std::string bmpFault(const unsigned char* b, size_t n) {
    if (n < 26 || b[0] != 'B' || b[1] != 'M') return "not a BMP picture";
    const std::uint32_t header = le32(b + 14);
    if (header == 12) return sizeFault(le16(b + 18), le16(b + 20));
    // Bottom-up rows have a positive height, top-down ones a negative.
    const long long w = static_cast<std::int32_t>(le32(b + 18));
    long long h = static_cast<std::int32_t>(le32(b + 22));
    if (h < 0) h = -h;
    return sizeFault(w, h);
}

std::string pcxFault(const unsigned char* b, size_t n) {
    if (n < 128 || b[0] != 0x0A) return "not a PCX picture";
    const long long xMin = le16(b + 4), yMin = le16(b + 6), xMax = le16(b + 8), yMax = le16(b + 10);
    const long long bytesPerLine = le16(b + 66);
    const std::string fault = sizeFault(xMax - xMin + 1, yMax - yMin + 1);
    if (!fault.empty()) return fault;
    if (b[65] < 1 || b[65] > 4 || bytesPerLine < (xMax - xMin + 1 + 7) / 8)
        return "has a PCX header that does not add up";
    return "";
}

std::string tgaFault(const unsigned char* b, size_t n) {
    if (n < 18) return "not a TGA picture";
    const unsigned type = b[2];
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11)
        return "not a TGA picture";
    return sizeFault(le16(b + 12), le16(b + 14));
}

std::string pngFault(const unsigned char* b, size_t n) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n < 24 || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return "not a PNG picture";
    return sizeFault(be32(b + 16), be32(b + 20));
}

std::string jpegFault(const unsigned char* b, size_t n) {
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return "not a JPEG picture";
    size_t at = 2;
    while (at + 4 <= n) {
        if (b[at] != 0xFF) return "has a damaged JPEG header";
        const unsigned marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const size_t length = be16(b + at + 2);
        if (length < 2) return "has a damaged JPEG header";
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                           marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > n) break;
            return sizeFault(be16(b + at + 7), be16(b + at + 5));
        }
        at += 2 + length;
    }
    return "has no JPEG frame size in its first bytes";
}

std::string lbmFault(const unsigned char* b, size_t n) {
    if (n < 12 || std::memcmp(b, "FORM", 4) != 0 ||
        (std::memcmp(b + 8, "ILBM", 4) != 0 && std::memcmp(b + 8, "PBM ", 4) != 0))
        return "not an LBM picture";
    size_t at = 12;
    while (at + 8 <= n) {
        const size_t length = be32(b + at + 4);
        if (std::memcmp(b + at, "BMHD", 4) == 0) {
            if (at + 12 > n) break;
            return sizeFault(be16(b + at + 8), be16(b + at + 10));
        }
        // Chunks are padded to an even length.
        if (length > n) break;
        at += 8 + length + (length & 1);
    }
    return "has no LBM picture header in its first bytes";
}

}  // namespace

std::string pictureFault(const std::string& fileName, const unsigned char* bytes, size_t size) {
    const std::string ext = lowerExtension(fileName);
    if (ext == "bmp") return bmpFault(bytes, size);
    if (ext == "pcx") return pcxFault(bytes, size);
    if (ext == "tga") return tgaFault(bytes, size);
    if (ext == "png") return pngFault(bytes, size);
    if (ext == "jpg" || ext == "jpeg") return jpegFault(bytes, size);
    if (ext == "lbm") return lbmFault(bytes, size);
    return "not a kind of picture the game reads";
}
