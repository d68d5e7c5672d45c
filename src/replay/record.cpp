/*
 * Turns a game record into bytes and back, under one set of rules for both directions.
 * encodeRecord has recordFault check the record, then a Writer lays out the fields and a checksum
 * closes them. decodeRecord checks magic, version and checksum before a Reader takes the fields in
 * the same order, then runs recordFault on the result. Both work on a local and hand it over at
 * the end, so a failed call leaves the caller's output as it was. A change to the layout has to be
 * made in both.
 */
#include "replay/record.h"

#include <algorithm>
#include <array>
#include <utility>

#include "draw/layout.h"
#include "input/namekeys.h"
#include "playfield/game.h"

namespace {

using recordformat::kMagic;
using recordformat::kVersion;

constexpr std::size_t kMagicBytes = sizeof kMagic;
constexpr std::size_t kVersionBytes = 2;
constexpr std::size_t kChecksumBytes = 4;
// Tick delta and kind: no input takes fewer bytes, which bounds the count by the size.
constexpr std::size_t kMinInputBytes = 2;
// A delta of five bytes, the kind and a point; a level start's level of three bytes
// and its picture size.
constexpr std::size_t kMaxInputBytes = 13;
// The header's fields at their longest, count included.
constexpr std::size_t kMaxHeaderBytes = kMagicBytes + kVersionBytes + 1 +
                                        Record::kMaxVersionBytes + 8 + 1 +
                                        Record::kMaxNameBytes + 4 + 5 + 5;
// Whatever the writer accepts, the reader takes.
static_assert(kMaxHeaderBytes + Record::kMaxInputs * kMaxInputBytes + kChecksumBytes <=
                  recordformat::kMaxFileBytes,
              "the largest record must fit in a file the reader reads");

// Shared by the rules, the writer and the reader, so they agree on which kinds carry a point. A
// level start also uses x and y, but as a picture size with its own limits and with the level
// written before it.
bool hasPoint(InputKind kind) {
    return kind == InputKind::kLeftPress || kind == InputKind::kRightPress;
}

// The kinds as the file writes them: never renumber one, only add new ones (with a new
// format version).
constexpr std::pair<InputKind, unsigned> kKindCodes[] = {
    {InputKind::kLeftPress, 1}, {InputKind::kRightPress, 2}, {InputKind::kClockSecond, 3},
    {InputKind::kPause, 4},     {InputKind::kResume, 5},     {InputKind::kGiveUp, 6},
    {InputKind::kLevelStart, 7},
};

// The file's code of kind; 0, which no kind has, for a value that is no kind.
unsigned codeOf(InputKind kind) {
    for (const auto& [known, code] : kKindCodes)
        if (known == kind) return code;
    return 0;
}

// The kind of a file's code; false for a code that is none.
bool kindOf(unsigned code, InputKind* kind) {
    for (const auto& [known, knownCode] : kKindCodes) {
        if (knownCode != code) continue;
        *kind = known;
        return true;
    }
    return false;
}

// One code point at text[at], moved past; false for anything but the shortest
// encoding of a Unicode scalar value.
bool nextCodePoint(const std::string& text, std::size_t* at, std::uint32_t* cp) {
    const auto lead = static_cast<unsigned char>(text[*at]);
    int more;
    // The smallest value that needs this many bytes. The bytes C3 A9 give 3 << 6 | 0x29 = 0xE9,
    // which is at least 0x80 and passes; C0 80 gives 0 and is refused below as a longer form of a
    // one-byte character.
    std::uint32_t min;
    if (lead < 0x80) {
        more = 0, min = 0, *cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        more = 1, min = 0x80, *cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2, min = 0x800, *cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3, min = 0x10000, *cp = lead & 0x07u;
    } else {
        return false;
    }
    // The lead byte is counted in what is left, so equality already means one byte too few: with
    // one byte left and more at 1, the loop would read past the text.
    if (text.size() - *at <= static_cast<std::size_t>(more)) return false;
    for (int i = 1; i <= more; ++i) {
        const auto byte = static_cast<unsigned char>(text[*at + i]);
        if ((byte & 0xC0) != 0x80) return false;
        *cp = *cp << 6 | (byte & 0x3Fu);
    }
    *at += more + 1;
    // The surrogates D800 to DFFF are no characters by themselves, and Unicode ends at 10FFFF,
    // though four bytes could hold more.
    return *cp >= min && *cp <= 0x10FFFF && (*cp < 0xD800 || *cp > 0xDFFF);
}

// As name entry takes them: no control character (C0, DEL, C1) hides in a name.
bool printable(std::uint32_t cp) { return cp >= 0x20 && (cp < 0x7F || cp > 0x9F); }

std::string nameFault(const std::string& name) {
    // Bytes and characters have separate limits, as one character may take up to four bytes. An
    // empty name passes both.
    if (name.size() > Record::kMaxNameBytes) return "name too long";
    int chars = 0;
    for (std::size_t at = 0; at < name.size(); ++chars) {
        std::uint32_t cp;
        if (!nextCodePoint(name, &at, &cp) || !printable(cp)) return "name not printable UTF-8";
    }
    return chars > kMaxNameChars ? "name too long" : "";
}

std::string versionFault(const std::string& version) {
    if (version.empty() || version.size() > Record::kMaxVersionBytes) return "bad game version";
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative, so below
    // 0x20, or above 0x7E.
    for (char c : version)
        if (c < 0x20 || c > 0x7E) return "bad game version";
    return "";
}

std::string inputFault(const GameInput& in) {
    if (codeOf(in.kind) == 0) return "unknown input kind";
    if (hasPoint(in.kind) &&
        (in.x < 0 || in.x >= Record::kPressLimitXPx || in.y < 0 || in.y >= Record::kPressLimitYPx))
        return "press outside the frame";
    if (in.kind == InputKind::kLevelStart && (in.level < 1 || in.level > Record::kMaxLevel))
        return "level out of range";
    if (in.kind == InputKind::kLevelStart &&
        (in.x < Game::kPictureMinPx || in.x > Game::kPictureMaxWidthPx ||
         in.y < Game::kPictureMinPx || in.y > Game::kPictureMaxHeightPx))
        return "picture size out of range";
    return "";
}

class Writer {
public:
    explicit Writer(std::vector<unsigned char>* out) : out(out) {}
    void byte(unsigned value) { out->push_back(static_cast<unsigned char>(value)); }
    // Low byte first whatever the machine's own order: 0x0102 in two bytes is written as 02 01.
    void fixed(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) byte(static_cast<unsigned>(value >> (8 * i)) & 0xFF);
    }
    // Seven bits a byte, low first; the high bit says more follow.
    void varint(std::uint32_t value) {
        // 300 becomes AC 02: its low seven bits, 0x2C, with the high bit set, then 300 >> 7 = 2.
        for (; value >= 0x80; value >>= 7) byte((value & 0x7F) | 0x80);
        byte(value);
    }
    void text(const std::string& s) {
        // The length has a single byte, so a text above 255 bytes would be written with a wrong
        // length. encodeRecord has recordFault check the limits before it comes here.
        byte(static_cast<unsigned>(s.size()));
        out->insert(out->end(), s.begin(), s.end());
    }

private:
    std::vector<unsigned char>* out;
};

// Reads forward through untrusted bytes; the first fault sticks and every later read
// gives zeros.
class Reader {
public:
    Reader(const unsigned char* bytes, std::size_t size) : at(bytes), end(bytes + size) {}
    std::size_t left() const { return static_cast<std::size_t>(end - at); }
    const std::string& fault() const { return why; }
    void fail(const std::string& reason) {
        if (why.empty()) why = reason;
        // Moving to the end makes left() zero and stops all further reading, so callers may read
        // several fields and look at the fault once.
        at = end;
    }
    unsigned byte() {
        if (at == end) {
            fail("truncated");
            return 0;
        }
        return *at++;
    }
    std::uint64_t fixed(int bytes) {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= std::uint64_t{byte()} << (8 * i);
        return value;
    }
    // Only the shortest form, so that a record has one encoding.
    std::uint32_t varint() {
        std::uint64_t value = 0;
        // Five groups of seven bits hold any 32-bit value. The fifth can carry bits beyond that,
        // hence the 64-bit sum and the check against UINT32_MAX.
        for (int shift = 0; shift < 35; shift += 7) {
            const unsigned b = byte();
            value |= std::uint64_t{b & 0x7Fu} << shift;
            if (!(b & 0x80)) {
                // A last byte of zero adds nothing, so 80 00 is refused as a longer form of 00.
                // Reading past the end also lands here, but fail keeps the earlier "truncated".
                if ((b == 0 && shift > 0) || value > UINT32_MAX) break;
                return static_cast<std::uint32_t>(value);
            }
        }
        fail("bad number");
        return 0;
    }
    std::string text() {
        const std::size_t size = byte();
        // Compared with what is left before the pointer moves, so a false length cannot reach
        // beyond the buffer.
        if (size > left()) {
            fail("truncated");
            return "";
        }
        std::string s(reinterpret_cast<const char*>(at), size);
        at += size;
        return s;
    }

private:
    const unsigned char* at;
    const unsigned char* end;
    std::string why;
};

// Large values stay large without leaving int's range.
int asInt(std::uint32_t value) { return static_cast<int>(std::min<std::uint32_t>(value, INT32_MAX)); }

// Entry n is what eight single-bit steps make of the byte n, worked out at compile time; crc32
// then takes a whole byte with one lookup.
constexpr std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

}  // namespace

bool Record::operator==(const Record& o) const {
    return gameVersion == o.gameVersion && seed == o.seed && name == o.name &&
           score == o.score && level == o.level && inputs == o.inputs;
}

std::uint32_t recordformat::crc32(const unsigned char* bytes, std::size_t size) {
    static constexpr std::array<std::uint32_t, 256> kTable = crcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = kTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Returns the first fault found. Seed and score are not checked, as every value of their types is
// allowed.
std::string recordFault(const Record& record) {
    std::string fault = versionFault(record.gameVersion);
    if (fault.empty()) fault = nameFault(record.name);
    if (fault.empty() && (record.level < 1 || record.level > Record::kMaxLevel))
        fault = "level out of range";
    if (fault.empty() && record.inputs.size() > Record::kMaxInputs) fault = "too many inputs";
    for (std::size_t i = 0; fault.empty() && i < record.inputs.size(); ++i) {
        fault = inputFault(record.inputs[i]);
        // Equal ticks pass, since several inputs may be taken in one tick. encodeRecord relies on
        // this order: a falling tick would wrap its unsigned delta.
        if (fault.empty() && i > 0 && record.inputs[i].tick < record.inputs[i - 1].tick)
            fault = "ticks go backwards";
    }
    return fault;
}

bool encodeRecord(const Record& record, std::vector<unsigned char>* bytes, std::string* why) {
    const std::string fault = recordFault(record);
    if (!fault.empty()) {
        *why = fault;
        return false;
    }
    std::vector<unsigned char> out(kMagic, kMagic + kMagicBytes);
    Writer w(&out);
    w.fixed(kVersion, kVersionBytes);
    w.text(record.gameVersion);
    w.fixed(record.seed, 8);
    w.text(record.name);
    // A negative score goes out as its two's complement, -1 as FF FF FF FF, and decodeRecord casts
    // it back the same way.
    w.fixed(static_cast<std::uint32_t>(record.score), 4);
    w.varint(static_cast<std::uint32_t>(record.level));
    w.varint(static_cast<std::uint32_t>(record.inputs.size()));
    std::uint32_t tick = 0;
    for (const GameInput& in : record.inputs) {
        // Ticks 100, 100 and 130 are written as 100, 0 and 30, which keeps most numbers short.
        w.varint(in.tick - tick);
        tick = in.tick;
        w.byte(codeOf(in.kind));
        if (hasPoint(in.kind)) {
            w.fixed(static_cast<std::uint32_t>(in.x), 2);
            w.fixed(static_cast<std::uint32_t>(in.y), 2);
        } else if (in.kind == InputKind::kLevelStart) {
            w.varint(static_cast<std::uint32_t>(in.level));
            w.fixed(static_cast<std::uint32_t>(in.x), 2);
            w.fixed(static_cast<std::uint32_t>(in.y), 2);
        }
    }
    // The sum is taken over everything so far, magic included, before its own bytes are added.
    w.fixed(recordformat::crc32(out.data(), out.size()), kChecksumBytes);
    *bytes = std::move(out);
    return true;
}

bool decodeRecord(const unsigned char* bytes, std::size_t size, Record* record, std::string* why) {
    for (std::size_t i = 0; i < kMagicBytes; ++i) {
        // Byte by byte, so that a file cut inside the magic is "truncated" and one with another
        // byte there is no record at all. With size zero nothing is read.
        if (i == size) {
            *why = "truncated";
            return false;
        }
        if (bytes[i] != kMagic[i]) {
            *why = "not a replay record";
            return false;
        }
    }
    // Ten bytes at least, without which the subtractions for the body and the Reader below would
    // wrap.
    if (size < kMagicBytes + kVersionBytes + kChecksumBytes) {
        *why = "truncated";
        return false;
    }
    // Looked at before the checksum, so that a file of another format version is named as such
    // even if its checksum is kept differently.
    const unsigned version = bytes[kMagicBytes] | bytes[kMagicBytes + 1] << 8;
    if (version != kVersion) {
        *why = "unknown format version " + std::to_string(version);
        return false;
    }
    // Checked before the fields, so that damage reads as damage rather than as some
    // odd field.
    const std::size_t body = size - kChecksumBytes;
    Reader sum(bytes + body, kChecksumBytes);
    if (sum.fixed(kChecksumBytes) != recordformat::crc32(bytes, body)) {
        *why = "checksum mismatch (damaged or cut short)";
        return false;
    }

    Reader r(bytes + kMagicBytes + kVersionBytes, body - kMagicBytes - kVersionBytes);
    Record got;
    got.gameVersion = r.text();
    got.seed = r.fixed(8);
    got.name = r.text();
    got.score = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.fixed(4)));
    // A level of 3000000000 becomes 2147483647 here, still above kMaxLevel, so recordFault refuses
    // it.
    got.level = asInt(r.varint());
    const std::uint32_t count = r.varint();
    // The count is held against the bytes present before it sizes anything: with 11 bytes left, at
    // most 5 inputs can follow. A false count thus cannot ask for a large allocation.
    if (count > Record::kMaxInputs || count > r.left() / kMinInputBytes)
        r.fail("too many inputs");
    got.inputs.reserve(r.fault().empty() ? count : 0);
    // Wider than the ticks, so that deltas adding up past UINT32_MAX are seen instead of wrapping
    // to a small tick.
    std::uint64_t tick = 0;
    for (std::uint32_t i = 0; i < count && r.fault().empty(); ++i) {
        GameInput in;
        tick += r.varint();
        if (tick > UINT32_MAX) r.fail("tick out of range");
        in.tick = static_cast<std::uint32_t>(tick);
        const unsigned code = r.byte();
        // An unknown code leaves the kind as it was. The reads below then give only zeros, the
        // loop ends, and got is dropped with the fault.
        if (r.fault().empty() && !kindOf(code, &in.kind))
            r.fail("unknown input kind " + std::to_string(code));
        if (hasPoint(in.kind)) {
            in.x = static_cast<int>(r.fixed(2));
            in.y = static_cast<int>(r.fixed(2));
        } else if (in.kind == InputKind::kLevelStart) {
            in.level = asInt(r.varint());
            in.x = static_cast<int>(r.fixed(2));
            in.y = static_cast<int>(r.fixed(2));
        }
        got.inputs.push_back(in);
    }
    if (r.fault().empty() && r.left() != 0) r.fail("bytes after the end");
    if (r.fault().empty()) {
        // The Reader has checked the encoding only; the ranges, the name and the version text are
        // checked here.
        const std::string fault = recordFault(got);
        if (!fault.empty()) r.fail(fault);
    }
    if (!r.fault().empty()) {
        *why = r.fault();
        return false;
    }
    *record = std::move(got);
    return true;
}
