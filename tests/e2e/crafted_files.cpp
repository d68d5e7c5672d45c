/*
 * Builds whole picture files in memory and returns their bytes as strings, writing nothing to
 * disk. The number helpers put header fields together, little-endian for BMP and TGA, big-endian
 * for LBM and PNG. Literals holding zero bytes are given an explicit length, since conversion from
 * a plain C string stops at the first zero. The two PNGs share one builder, which deflates zeros
 * through zlib and wraps them in chunks.
 */
#include "crafted_files.h"

#include <zlib.h>

#include <algorithm>

// Only the low 16 bits are kept: 1024, or 0x0400, becomes the bytes 00 04.
std::string le16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string le32(unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); }
std::string be16(unsigned v) { return {char((v >> 8) & 0xFF), char(v & 0xFF)}; }
std::string be32(unsigned v) { return be16(v >> 16) + be16(v & 0xFFFF); }

std::string lbmWithLongColourMap() {
    std::string cmap;
    // 300 entries of three bytes make the 900 that the CMAP length below states; the two must
    // change together.
    for (int i = 0; i < 300 * 3; ++i) cmap += char(i * 7);
    const std::string body = "BMHD" + be32(20) + be16(16) + be16(16) + std::string(4, '\0') +
                             std::string("\x08\0\0\0", 4) + std::string(2, '\0') + "\x0A\x0B" +
                             be16(16) + be16(16) + "CMAP" + be32(900) + cmap + "BODY" + be32(64) +
                             std::string(64, '\0');
    // The FORM length counts the four bytes of "ILBM" as well as the chunks, hence the 4 added.
    return "FORM" + be32(unsigned(body.size() + 4)) + "ILBM" + body;
}

std::string tgaRunPastItsRow() {
    // In the packet byte 0xFF the top bit marks a run and the low seven bits give its length less
    // one: 127 + 1 = 128 copies of the three-byte pixel after it.
    return std::string("\0\0\x0A", 3) + std::string(9, '\0') + le16(1) + le16(1) + "\x18\x20" +
           "\xFF\x10\x20\x30";
}

std::string bmpPixelsFarOn() {
    // The pixels really start at byte 54, after headers of 14 and 40 bytes; only the offset field
    // claims 0x7FFFFFF0. The file size of 58 is true: 54 plus one three-byte pixel padded to four.
    return "BM" + le32(58) + le32(0) + le32(0x7FFFFFF0) + le32(40) + le32(1) + le32(1) + le16(1) +
           le16(24) + std::string(24, '\0') + std::string(4, '\x40');
}

std::string bmpRunsPastItsRows() {
    // Seven row ends, a run of 8 pixels, then an escape cut off by the end of the file.
    const std::string runs = std::string(14, '\0') + std::string("\x08\0\0", 3);
    return "BM" + le32(unsigned(54 + runs.size())) + le32(0) + le32(54) + le32(40) + le32(16) +
           le32(8) + le16(1) + le16(8) + le32(2) + std::string(20, '\0') + runs;
}

std::string bmpTopDown() {
    // unsigned(-1) is stored as FF FF FF FF, which reads back as a signed height of -1. The one
    // row takes 16 * 3 = 48 bytes and needs no padding.
    return "BM" + le32(54 + 48) + le32(0) + le32(54) + le32(40) + le32(16) + le32(unsigned(-1)) +
           le16(1) + le16(24) + std::string(24, '\0') + std::string(48, '\x40');
}

std::string tgaColourMapOfNoBits() {
    // Zero bytes are added as the char '\0', because the literal "\0" would append nothing. With
    // entries of no bits the map takes no room, so the three pixel indices follow the 18-byte
    // header directly.
    return std::string("\0\x01\x01", 3) + le16(0) + le16(1024) + '\0' + le16(0) + le16(0) +
           le16(3) + le16(1) + "\x08" + '\0' + "\x01\x02\x03";
}

std::string lbmWithNoPlanes() {
    const std::string body = "BMHD" + be32(20) + be16(16) + be16(8) + be32(0) +
                             std::string(4, '\0') + be16(0) + "\x0A\x0B" + be16(16) + be16(8) +
                             "BODY" + be32(20) + std::string(20, '\xAD');
    return "FORM" + be32(unsigned(body.size() + 4)) + "ILBM" + body;
}

std::string lbmWithLongChunk() {
    // Only the ANNO chunk's length is false: 16 bytes follow it, and the FORM length below counts
    // what is really there.
    const std::string body = "BMHD" + be32(20) + be16(16) + be16(8) + be32(0) +
                             std::string("\x04\0\x01\0", 4) + be16(0) + "\x0A\x0B" + be16(16) +
                             be16(8) + "ANNO" + be32(0x7FFFFFF0) + std::string(16, 'x');
    return "FORM" + be32(unsigned(body.size() + 4)) + "ILBM" + body;
}

namespace {
// A side by side PNG whose image data, rawBytes of zeros with the filter bytes, is packed
// a slice at a time at the given zlib level; ihdrTail is the header after the size: bit
// depth, colour type, compression, filter and interlacing.
std::string pngOfZeros(unsigned side, const std::string& ihdrTail, std::size_t rawBytes,
                       int level) {
    // A PNG chunk's length counts its data alone, while its CRC covers type and data, so even the
    // empty IEND has a CRC over its type.
    const auto chunk = [](const std::string& type, const std::string& data) {
        const std::string typed = type + data;
        return be32(unsigned(data.size())) + typed +
               be32(unsigned(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                   unsigned(typed.size()))));
    };
    const std::string zeros(1 << 16, '\0');
    std::string packed;
    z_stream zs{};
    deflateInit(&zs, level);
    char out[1 << 16];
    int state = Z_OK;
    // The loop runs until zlib reports the end of the stream, not until the input is used up,
    // because finishing can fill the output buffer several times.
    for (std::size_t left = rawBytes; state != Z_STREAM_END;) {
        // The same 64 KiB of zeros is fed again and again, so the raw image, 256 MB for slowPng,
        // is never held in memory.
        if (zs.avail_in == 0 && left > 0) {
            const std::size_t n = std::min(left, zeros.size());
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
            zs.avail_in = unsigned(n);
            left -= n;
        }
        zs.next_out = reinterpret_cast<Bytef*>(out);
        zs.avail_out = sizeof out;
        // Z_FINISH is passed only when no input is left, and then on every call until the stream
        // ends.
        state = deflate(&zs, left == 0 && zs.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH);
        packed.append(out, sizeof out - zs.avail_out);
    }
    deflateEnd(&zs);
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", be32(side) + be32(side) + ihdrTail) +
           chunk("IDAT", packed) + chunk("IEND", "");
}
constexpr unsigned kLargestSidePx = 4096;
}  // namespace

std::string slowPng() {
    // Zero bytes enough for every pass of the interlacing, filter bytes included.
    return pngOfZeros(kLargestSidePx, std::string("\x10\x06\0\0\x01", 5),
                      2ull * kLargestSidePx * (kLargestSidePx * 8 + 1), Z_BEST_SPEED);
}

std::string largePng() {
    // Without interlacing the size is exact: 4096 rows of 4096 * 4 + 1 = 16385 bytes, the one
    // being the row's filter byte.
    return pngOfZeros(kLargestSidePx, std::string("\x08\x06\0\0\0", 5),
                      std::size_t{kLargestSidePx} * (kLargestSidePx * 4 + 1),
                      Z_BEST_COMPRESSION);
}
