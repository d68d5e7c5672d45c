/*
 * Judges a picture by its header without decoding it. pictureFault picks a checker by the name's
 * extension; the checker tests the signature, has sizeFault judge the declared sides and, for BMP,
 * PCX, TGA and LBM, works out the fewest bytes the pixels could take and compares them with what
 * is there. In the checkers b holds the first n bytes of the file and fileBytes is its full size,
 * so reads are bounded by n while the header's claims are measured against fileBytes.
 */
#include "files/picturecheck.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "files/bytes.h"

namespace {

constexpr long kDecodedBytesPerPixel = 4;

std::string lowerExtension(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    const size_t slash = fileName.rfind('/');
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension, while "a/PIC.Bmp"
    // gives "bmp".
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
    // The side limit has to be tested before this product: PNG sides can reach 2^32 - 1, and two
    // of those times 4 would overflow a long long.
    if (w * h * kDecodedBytesPerPixel > kMaxPictureDecodedBytes)
        return "declares " + std::to_string(w) + " by " + std::to_string(h) +
               " pixels, too many to decode";
    return "";
}

// The file must hold at least needed bytes for what its header claims.
std::string cutShort(unsigned long long needed, size_t fileBytes) {
    if (needed <= fileBytes) return "";
    return "is cut short: its header needs at least " + std::to_string(needed) +
           " bytes, the file has " + std::to_string(fileBytes);
}

// Rows stored whole: every row but the last must be there, and the last begun (some
// writers leave its padding out).
unsigned long long unpackedBytes(unsigned long long rowBytes, long long rows) {
    // Ten rows of 100 bytes need 901. rows must be at least 1, or the subtraction goes wrong;
    // callers run sizeFault first for that.
    return rowBytes * static_cast<unsigned long long>(rows - 1) + 1;
}

std::string bmpFault(const unsigned char* b, size_t n, size_t fileBytes) {
    // 26 bytes reach the end of the last field that either header form reads without a further
    // test.
    if (n < 26 || b[0] != 'B' || b[1] != 'M') return "not a BMP picture";
    const std::uint32_t header = le32(b + 14);
    long long w, h;
    unsigned bitsPerPixel = 0;
    std::uint32_t compression = 0;
    // The 12-byte header stores its sides in 16 bits, the longer ones as signed 32-bit numbers.
    if (header == 12) {
        w = le16(b + 18);
        h = le16(b + 20);
        bitsPerPixel = le16(b + 24);
    } else {
        // Bottom-up rows have a positive height, top-down ones a negative.
        w = static_cast<std::int32_t>(le32(b + 18));
        h = static_cast<std::int32_t>(le32(b + 22));
        // h is a long long, so even the lowest 32-bit value can be negated.
        if (h < 0) h = -h;
        if (n >= 34) {
            bitsPerPixel = le16(b + 28);
            compression = le32(b + 30);
        }
    }
    const std::string fault = sizeFault(w, h);
    if (!fault.empty()) return fault;
    // The loader skips to where the pixels start a byte at a time.
    const std::uint32_t pixelsAt = le32(b + 10);
    if (pixelsAt > fileBytes) return "has its pixels start past its end";
    // Run-length pixels may end the picture early; plain and bit-field ones may not.
    if (compression != 0 && compression != 3) return "";
    // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, which round up to 8 words,
    // 32 bytes.
    const unsigned long long rowBytes = (static_cast<unsigned long long>(w) * bitsPerPixel + 31) / 32 * 4;
    // Pixels cannot start inside the headers, so the 14-byte file header and the one after it
    // count even when pixelsAt claims less.
    return cutShort(std::max<unsigned long long>(pixelsAt, 14 + header) + unpackedBytes(rowBytes, h),
                    fileBytes);
}

std::string pcxFault(const unsigned char* b, size_t n, size_t fileBytes) {
    if (n < 128 || b[0] != 0x0A) return "not a PCX picture";
    const long long xMin = le16(b + 4), yMin = le16(b + 6), xMax = le16(b + 8), yMax = le16(b + 10);
    const long long bytesPerLine = le16(b + 66);
    // Both corners belong to the picture, hence the + 1: 0 to 319 is 320 wide. A maximum below its
    // minimum gives zero or less, which sizeFault refuses.
    const std::string fault = sizeFault(xMax - xMin + 1, yMax - yMin + 1);
    if (!fault.empty()) return fault;
    // b[65] is the number of planes. A line needs at least one bit for each pixel, so 320 pixels
    // take 40 bytes or more.
    if (b[65] < 1 || b[65] > 4 || bytesPerLine < (xMax - xMin + 1 + 7) / 8)
        return "has a PCX header that does not add up";
    const unsigned long long rowBytes = static_cast<unsigned long long>(bytesPerLine) * b[65];
    const long long rows = yMax - yMin + 1;
    // Packed, two bytes give at most 63.
    const unsigned long long pixelBytes =
        b[2] == 1 ? rowBytes * rows / 63 * 2 : unpackedBytes(rowBytes, rows);
    // A packed picture of 200 rows, one plane and 320 bytes a line needs at least 128 + 64000 / 63
    // * 2 = 2158 bytes.
    return cutShort(128 + pixelBytes, fileBytes);
}

std::string tgaFault(const unsigned char* b, size_t n, size_t fileBytes) {
    if (n < 18) return "not a TGA picture";
    const unsigned type = b[2];
    // Types 1 to 3 are stored plain, and 9 to 11 are the same kinds run-length packed.
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11)
        return "not a TGA picture";
    const long long w = le16(b + 12), h = le16(b + 14);
    const std::string fault = sizeFault(w, h);
    if (!fault.empty()) return fault;
    // The colour map's entries are rounded up to whole bytes: 256 entries of 24 bits take 768. The
    // map and the b[0] bytes of the identification field both lie between header and pixels.
    const unsigned long long mapBytes = b[1] ? le16(b + 5) * ((b[7] + 7ull) / 8) : 0;
    const unsigned long long pixelsAt = 18 + b[0] + mapBytes;
    const unsigned long long pixelBytes = (b[16] + 7ull) / 8;
    // Packed, a packet of at most 128 pixels takes a byte and one pixel.
    const unsigned long long packed = type >= 9
        ? (static_cast<unsigned long long>(w * h) + 127) / 128 * (1 + pixelBytes)
        : unpackedBytes(w * pixelBytes, h);
    // A packed 640 by 480 picture of 24 bits needs at least 2400 packets of 4 bytes, 9600 in all,
    // after pixelsAt.
    return cutShort(pixelsAt + packed, fileBytes);
}

std::string pngFault(const unsigned char* b, size_t n) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // IHDR must be the first chunk: its name is at 12, after the signature and the chunk's length,
    // with width and height at 16 and 20, so 24 bytes are enough.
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
        // The length counts its own two bytes but not the marker's, so less than 2 is impossible
        // and the step below is 2 + length: a segment at 2 with length 16 leads to 20.
        const size_t length = be16(b + at + 2);
        if (length < 2) return "has a damaged JPEG header";
        // C4, C8 and CC lie within the range of frame markers but do not start a frame, so they
        // are stepped over like other segments.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                           marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > n) break;
            // A JPEG frame stores its height before its width.
            return sizeFault(be16(b + at + 7), be16(b + at + 5));
        }
        at += 2 + length;
    }
    return "has no JPEG frame size in its first bytes";
}

// Bytes a row of an LBM body takes unpacked, from its BMHD chunk's data.
unsigned long long lbmRowBytes(const unsigned char* bmhd, bool chunky) {
    // A row 321 pixels wide takes 322 bytes when chunky, one byte a pixel made even; in 8 planes
    // without a mask it takes 21 words each, 336 bytes.
    const unsigned long long w = be16(bmhd);
    if (chunky) return w + (w & 1);
    // Bit planes of whole 16-bit words, one more for a mask.
    const unsigned planes = bmhd[8] + (bmhd[9] == 1 ? 1 : 0);
    return (w + 15) / 16 * 2 * planes;
}

std::string lbmFault(const unsigned char* b, size_t n, size_t fileBytes) {
    if (n < 12 || std::memcmp(b, "FORM", 4) != 0 ||
        (std::memcmp(b + 8, "ILBM", 4) != 0 && std::memcmp(b + 8, "PBM ", 4) != 0))
        return "not an LBM picture";
    const bool chunky = b[8] == 'P';
    // The loader skips what it does not know a byte at a time, and copies a colour map
    // into room for 256 entries.
    const std::string tooLong = "has a chunk longer than the file";
    // The FORM length leaves out its own first 8 bytes. The one byte of slack admits a file that
    // lacks its final padding byte.
    if (8ull + be32(b + 4) > fileBytes + 1) return tooLong;
    const unsigned char* bmhd = nullptr;
    size_t at = 12;
    while (at + 8 <= n) {
        const unsigned long long length = be32(b + at + 4);
        // Compared with the whole file, not n, because a chunk may begin in the bytes at hand and
        // end beyond them.
        if (at + 8 + length > fileBytes) return tooLong;
        if (std::memcmp(b + at, "CMAP", 4) == 0 && length > 256 * 3)
            return "has a colour map of " + std::to_string(length / 3) + " entries, more than 256";
        if (std::memcmp(b + at, "BMHD", 4) == 0) {
            // The header's 20 bytes must all be at hand before bmhd points at them, since later
            // steps read through it unchecked.
            if (at + 8 + 20 > n) break;
            bmhd = b + at + 8;
            const std::string fault = sizeFault(be16(bmhd), be16(bmhd + 2));
            if (!fault.empty()) return fault;
        }
        // A body can be measured only once its header has been seen, and only for compression 0
        // (plain) or 1 (packed).
        if (std::memcmp(b + at, "BODY", 4) == 0 && bmhd && bmhd[10] <= 1) {
            const long long rows = be16(bmhd + 2);
            const unsigned long long rowBytes = lbmRowBytes(bmhd, chunky);
            // Packed, two bytes give at most 128.
            const unsigned long long least =
                bmhd[10] == 1 ? rowBytes * rows / 128 * 2 : unpackedBytes(rowBytes, rows);
            // A packed 320 by 200 body of 8 planes needs at least 64000 / 128 * 2 = 1000 bytes.
            if (length < least)
                return "is cut short: its header needs at least " + std::to_string(least) +
                       " bytes of pixels, the body has " + std::to_string(length);
        }
        // Chunks are padded to an even length.
        at += 8 + length + (length & 1);
    }
    // Running out of bytes at hand is no fault once a header has passed sizeFault.
    return bmhd ? "" : "has no LBM picture header in its first bytes";
}

}  // namespace

std::string pictureFault(const std::string& fileName, const unsigned char* bytes, size_t size,
                         size_t fileBytes) {
    // The name alone picks the checker, so a PNG picture named .bmp is refused as not a BMP.
    const std::string ext = lowerExtension(fileName);
    if (ext == "bmp") return bmpFault(bytes, size, fileBytes);
    if (ext == "pcx") return pcxFault(bytes, size, fileBytes);
    if (ext == "tga") return tgaFault(bytes, size, fileBytes);
    // PNG and JPEG are judged by signature and declared size only, so the file's length is not
    // passed on.
    if (ext == "png") return pngFault(bytes, size);
    if (ext == "jpg" || ext == "jpeg") return jpegFault(bytes, size);
    if (ext == "lbm") return lbmFault(bytes, size, fileBytes);
    return "not a kind of picture the game reads";
}
