// make_picture_seeds <folder>: small pictures of every kind the game reads, to start the
// loader fuzzers from: the library's own writers for the plain layouts, hand-made bytes
// for the run-length and LBM layouts it cannot write, and the two files known to break
// its loaders.
#include <allegro.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "crafted_files.h"

namespace {

// The hand-packed layouts lean on this width: ilbmByteRun writes exactly two bytes a plane row,
// which is 16 pixels, and the BMP and TGA rows split it as 14 + 2.
constexpr int kWidthPx = 16;
constexpr int kHeightPx = 8;

bool writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return bool(out);
}

// The library picks the writer by the extension of path, so a .png needs loadpng_init to have run
// first.
bool saveThrough(const std::string& path, int depth) {
    BITMAP* bmp = create_bitmap_ex(depth, kWidthPx, kHeightPx);
    if (!bmp) return false;
    PALETTE pal;
    // Allegro palette components run from 0 to 63, hence the masks: entry 30 gets green 90 & 63 =
    // 26.
    for (int i = 0; i < 256; ++i) pal[i] = RGB{static_cast<unsigned char>(i & 63),
                                               static_cast<unsigned char>((i * 3) & 63),
                                               static_cast<unsigned char>((i * 7) & 63), 0};
    select_palette(pal);
    for (int y = 0; y < kHeightPx; ++y)
        for (int x = 0; x < kWidthPx; ++x)
            putpixel(bmp, x, y, depth == 8 ? (x * 16 + y) & 255
                                           : makeacol_depth(depth, x * 16, y * 32, 128, x * 8));
    const bool ok = save_bitmap(path.c_str(), bmp, pal) == 0;
    destroy_bitmap(bmp);
    return ok;
}

// 8 bits a pixel, each row two runs.
std::string bmpRle8() {
    std::string rows;
    // A run is a count and a palette index, so 14 + 2 pixels fill the row; 0, 0 ends the line.
    for (int y = 0; y < kHeightPx; ++y)
        rows += std::string{char(kWidthPx - 2), char(y), 2, char(y + 1), 0, 0};
    // 0, 1 marks the end of the bitmap.
    rows += std::string{0, 1};
    std::string palette;
    for (int i = 0; i < 256; ++i) palette += std::string{char(i), char(255 - i), char(i / 2), 0};
    // File header, info header and 256 four-byte palette entries: 14 + 40 + 1024 = 1078.
    const unsigned dataAt = 14 + 40 + unsigned(palette.size());
    return "BM" + le32(dataAt + unsigned(rows.size())) + le32(0) + le32(dataAt) + le32(40) +
           le32(kWidthPx) + le32(kHeightPx) + le16(1) + le16(8) + le32(1) +
           le32(unsigned(rows.size())) + le32(0) + le32(0) + le32(256) + le32(0) + palette + rows;
}

// 24 bits a pixel, each row one repeated packet and one raw packet of two.
std::string tgaRle24() {
    std::string packets;
    // The top bit marks a repeated packet and the low bits hold the count less one: 0x80 | 13
    // repeats one pixel 14 times, and the header 1 brings two raw pixels.
    for (int y = 0; y < kHeightPx; ++y)
        packets += std::string{char(0x80 | (kWidthPx - 3)), char(y * 30), 0x40, 0x7F} +
                   std::string{1, char(0xFF), 0, char(y), 0, char(0xFF), char(y)};
    // The explicit length keeps the leading zero bytes, at which a plain literal would end. Type
    // 0x0A is run-length true colour; 0x20 puts the first row at the top.
    return std::string("\0\0\x0A", 3) + std::string(9, '\0') + le16(kWidthPx) + le16(kHeightPx) +
           "\x18\x20" + packets;
}

// The size leaves out the padding byte that keeps chunks at even offsets: three data bytes give
// size 3 but take 12 bytes with the header.
std::string iffChunk(const std::string& type, const std::string& data) {
    return type + be32(unsigned(data.size())) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}

// Each + has a string on its left, so the single chars are appended as bytes and not summed. The
// fields come to 20 bytes.
std::string lbmHeader(int planes, int compression) {
    return iffChunk("BMHD", be16(kWidthPx) + be16(kHeightPx) + be32(0) + char(planes) + '\0' +
                                char(compression) + '\0' + be16(0) + "\x0A\x0B" +
                                be16(kWidthPx) + be16(kHeightPx));
}

std::string colourMap(int entries) {
    std::string map;
    for (int i = 0; i < entries * 3; ++i) map += char(i * 5);
    return iffChunk("CMAP", map);
}

// Four bit planes packed with ByteRun1: a repeat and a literal run in turn.
std::string ilbmByteRun() {
    std::string body;
    // Planes are interleaved row by row. Control byte -1 repeats the next byte twice, and 1 copies
    // the next two, so both give a plane's two bytes.
    for (int y = 0; y < kHeightPx; ++y)
        for (int plane = 0; plane < 4; ++plane)
            body += (plane + y) % 2 ? std::string{char(-1), char(0x5A + plane)}
                                    : std::string{1, char(y), char(plane)};
    // The FORM size counts the ILBM tag and the chunks, but not its own eight-byte header.
    const std::string form = "ILBM" + lbmHeader(4, 1) + colourMap(16) + iffChunk("BODY", body);
    return "FORM" + be32(unsigned(form.size())) + form;
}

// One byte a pixel, unpacked.
std::string pbmChunky() {
    std::string body;
    for (int i = 0; i < kWidthPx * kHeightPx; ++i) body += char(i);
    const std::string form = "PBM " + lbmHeader(8, 0) + colourMap(256) + iffChunk("BODY", body);
    return "FORM" + be32(unsigned(form.size())) + form;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture_seeds <folder>\n");
        return 2;
    }
    // SYSTEM_NONE lets the bitmap routines work without a display.
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) return 1;
    loadpng_init();
    const std::string dir = argv[1];
    bool ok = true;
    for (const char* ext : {"bmp", "pcx", "tga", "png"}) {
        // The call stands before && ok, so one failed seed does not stop the rest from being
        // written.
        ok = saveThrough(dir + "/indexed." + ext, 8) && ok;
        ok = saveThrough(dir + "/rgb." + ext, 24) && ok;
    }
    ok = saveThrough(dir + "/rgba.png", 32) && ok;
    ok = saveThrough(dir + "/rgba.tga", 32) && ok;
    ok = writeBytes(dir + "/rle8.bmp", bmpRle8()) && ok;
    ok = writeBytes(dir + "/rle24.tga", tgaRle24()) && ok;
    ok = writeBytes(dir + "/runpastrow.tga", tgaRunPastItsRow()) && ok;
    ok = writeBytes(dir + "/byterun.lbm", ilbmByteRun()) && ok;
    ok = writeBytes(dir + "/chunky.lbm", pbmChunky()) && ok;
    ok = writeBytes(dir + "/longcolourmap.lbm", lbmWithLongColourMap()) && ok;
    if (!ok) std::fprintf(stderr, "make_picture_seeds: cannot write the seeds in %s\n", argv[1]);
    return ok ? 0 : 1;
}
