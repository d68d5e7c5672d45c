/*
 * Walks an unpacked datafile object by object and returns the first fault found, or an empty
 * string. datafileFault takes the header, properties, types and sizes through a Reader that
 * refuses any read past its end. A font's body goes to fontFault in a second Reader limited to
 * that object, so a bad glyph cannot run into the next one.
 */
#include "files/datafilecheck.h"

#include <cstdint>

namespace {

// The first letter lands in the top byte, matching a big-endian u32 read: FONT is 0x464F4E54.
// Going through uint8_t keeps a negative char from spreading its sign over the other letters.
constexpr std::uint32_t fourCc(char a, char b, char c, char d) {
    return std::uint32_t(std::uint8_t(a)) << 24 | std::uint32_t(std::uint8_t(b)) << 16 |
           std::uint32_t(std::uint8_t(c)) << 8 | std::uint32_t(std::uint8_t(d));
}

constexpr std::uint32_t kUnpackedMagic = fourCc('s', 'l', 'h', '.');
constexpr std::uint32_t kPackedMagic = fourCc('s', 'l', 'h', '!');
constexpr std::uint32_t kDatafileMagic = fourCc('A', 'L', 'L', '.');
constexpr std::uint32_t kPropertyType = fourCc('p', 'r', 'o', 'p');
constexpr std::uint32_t kFontType = fourCc('F', 'O', 'N', 'T');
constexpr std::uint32_t kDataType = fourCc('D', 'A', 'T', 'A');
// An object's type and its two sizes.
constexpr std::size_t kMinObjectBytes = 12;
constexpr std::uint32_t kLastCodePoint = 0x10FFFF;
constexpr unsigned kMaxGlyphPx = 512;
constexpr unsigned kMonoGlyphs = 1;

// Reads big-endian numbers, never past its end.
class Reader {
public:
    // Points into the caller's bytes without copying them, so they must outlive the Reader. A
    // copied Reader moves on its own.
    Reader(const unsigned char* bytes, std::size_t size) : at(bytes), left(size) {}
    bool has(std::size_t n) const { return n <= left; }
    std::size_t remaining() const { return left; }
    bool skip(std::size_t n) {
        if (!has(n)) return false;
        at += n;
        left -= n;
        return true;
    }
    bool u8(std::uint32_t* v) { return number(1, v); }
    bool u16(std::uint32_t* v) { return number(2, v); }
    bool u32(std::uint32_t* v) { return number(4, v); }

private:
    bool number(std::size_t n, std::uint32_t* v) {
        // A failed read moves nothing and leaves *v as it was, so callers must test the result
        // before using the number.
        if (!has(n)) return false;
        *v = 0;
        for (std::size_t i = 0; i < n; ++i) *v = *v << 8 | at[i];
        at += n;
        left -= n;
        return true;
    }
    const unsigned char* at;
    std::size_t left;
};

std::string fontFault(Reader font) {
    std::uint32_t format, ranges;
    if (!font.u16(&format) || !font.u16(&ranges)) return "a font object is cut short";
    if (format != 0) return "a font object is in an old format";
    if (ranges == 0) return "a font object has no characters";
    std::uint32_t nextFree = 0;
    for (std::uint32_t r = 0; r < ranges; ++r) {
        std::uint32_t depth, first, last;
        if (!font.u8(&depth) || !font.u32(&first) || !font.u32(&last))
            return "a font object is cut short";
        if (depth != kMonoGlyphs) return "a font object has coloured glyphs";
        // nextFree is one past the previous range, so ranges must rise without overlapping: after
        // 32 to 126 the next starts at 127 or later. The cap on last also keeps last + 1 and the
        // loop's ++c from wrapping to 0.
        if (first > last || last > kLastCodePoint || first < nextFree)
            return "a font object's character ranges are out of order";
        nextFree = last + 1;
        // Each character takes at least the four bytes of its sizes, so a wide range over a short
        // object soon ends in a failed read.
        for (std::uint32_t c = first; c <= last; ++c) {
            std::uint32_t w, h;
            if (!font.u16(&w) || !font.u16(&h)) return "a font object is cut short";
            if (w > kMaxGlyphPx || h > kMaxGlyphPx) return "a font object has a huge glyph";
            // Rows are one bit a pixel, padded to whole bytes: a glyph 9 wide and 16 high takes 2
            // * 16 = 32 bytes.
            if (!font.skip(std::size_t((w + 7) / 8) * h)) return "a font object is cut short";
        }
    }
    if (font.remaining() != 0) return "a font object is longer than its glyphs";
    return "";
}

}  // namespace

std::string datafileFault(const unsigned char* bytes, std::size_t size,
                          std::vector<std::uint32_t>* types) {
    if (size > kMaxDatafileBytes) return "too large";
    Reader in(bytes, size);
    std::uint32_t magic, kind, count;
    if (!in.u32(&magic)) return "too short";
    if (magic == kPackedMagic) return "compressed, which the game does not read";
    if (magic != kUnpackedMagic || !in.u32(&kind) || kind != kDatafileMagic)
        return "not a datafile";
    if (!in.u32(&count)) return "too short";
    // Each object needs at least 12 bytes, so 120 remaining bytes allow 10. Dividing avoids a
    // product that could overflow.
    if (count > in.remaining() / kMinObjectBytes) return "claims more objects than it holds";
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t type;
        if (!in.u32(&type)) return "cut short";
        // Properties stand before the type of their object, so after each one the next word is
        // read as a type again and may start another property.
        while (type == kPropertyType) {
            std::uint32_t id, length;
            if (!in.u32(&id) || !in.u32(&length) || !in.skip(length) || !in.u32(&type))
                return "cut short";
        }
        if (type != kFontType && type != kDataType)
            return "holds an object that is neither a font nor data";
        std::uint32_t stored, unpacked;
        if (!in.u32(&stored) || !in.u32(&unpacked)) return "cut short";
        if (stored != unpacked) return "holds a compressed object";
        if (!in.has(stored)) return "cut short";
        // The type is added before the font is checked, so after a fault the list may already hold
        // entries, the faulty font's included.
        if (types) types->push_back(type);
        if (type == kFontType) {
            // size less what remains is the offset of the object's body. The outer Reader stays
            // there, and the skip below steps over the body however much fontFault consumed.
            const std::string fault = fontFault(Reader(bytes + (size - in.remaining()), stored));
            if (!fault.empty()) return fault;
        }
        in.skip(stored);
    }
    return "";
}
