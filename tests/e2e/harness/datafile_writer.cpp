#include "harness/datafile_writer.h"

namespace {

// Datafile numbers are big-endian.
void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v & 0xFF);
}

constexpr std::uint32_t typeId(const char (&id)[5]) {
    return (std::uint32_t(std::uint8_t(id[0])) << 24) | (std::uint32_t(std::uint8_t(id[1])) << 16) |
           (std::uint32_t(std::uint8_t(id[2])) << 8) | std::uint32_t(std::uint8_t(id[3]));
}

constexpr std::uint32_t kUnpackedMagic = 0x736C682E;  // "slh."
constexpr std::uint32_t kDatafileMagic = typeId("ALL.");

}  // namespace

DatafileObject dataObject(const std::string& bytes) { return {typeId("DATA"), bytes}; }

DatafileObject frameFontObject(int first, int last, int width, int height) {
    std::string out;
    put16(out, 0);  // the current font format, made of ranges
    put16(out, 1);  // one range
    out += static_cast<char>(1);  // of one-bit glyphs
    put32(out, static_cast<std::uint32_t>(first));
    put32(out, static_cast<std::uint32_t>(last));
    const int rowBytes = (width + 7) / 8;
    for (int c = first; c <= last; ++c) {
        put16(out, static_cast<std::uint16_t>(width));
        put16(out, static_cast<std::uint16_t>(height));
        for (int y = 0; y < height; ++y)
            for (int byte = 0; byte < rowBytes; ++byte) {
                unsigned bits = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = byte * 8 + bit;
                    const bool edge = x == 0 || x == width - 1 || y == 0 || y == height - 1;
                    if (x < width && edge) bits |= 0x80u >> bit;
                }
                out += static_cast<char>(bits);
            }
    }
    return {typeId("FONT"), out};
}

std::string datafileBytes(const std::vector<DatafileObject>& objects) {
    std::string out;
    put32(out, kUnpackedMagic);
    put32(out, kDatafileMagic);
    put32(out, static_cast<std::uint32_t>(objects.size()));
    for (const DatafileObject& o : objects) {
        put32(out, o.type);
        // Stored size, then unpacked size: equal and positive for unpacked contents.
        put32(out, static_cast<std::uint32_t>(o.bytes.size()));
        put32(out, static_cast<std::uint32_t>(o.bytes.size()));
        out += o.bytes;
    }
    return out;
}
