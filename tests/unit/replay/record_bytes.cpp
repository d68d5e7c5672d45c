/*
 * Appends the fields of a record file to one buffer, low byte first, without checking them, so
 * that tests can build bytes the encoder would refuse as well as good ones. The appenders return
 * the same object and are meant to be chained in file order. Sealing comes last: it works on a
 * copy and leaves the builder as it was. The sample game at the end is made as a plain record and
 * does not pass through the builder.
 */
#include "record_bytes.h"

RecordBytes& RecordBytes::magic() { return raw({0x89, 'E', 'N', 'R'}); }

RecordBytes& RecordBytes::raw(std::vector<unsigned char> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
    return *this;
}

RecordBytes& RecordBytes::fixed(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return *this;
}

// Seven bits a byte, lowest first, with the high bit set on all but the last: 170 gives 0xAA 0x01,
// and 0 still gives one byte.
RecordBytes& RecordBytes::varint(std::uint64_t value) {
    for (; value >= 0x80; value >>= 7) out.push_back(static_cast<unsigned char>(value | 0x80));
    out.push_back(static_cast<unsigned char>(value));
    return *this;
}

RecordBytes& RecordBytes::text(const std::string& s) {
    // The length has one byte, so 256 characters would be announced as 0.
    out.push_back(static_cast<unsigned char>(s.size()));
    return raw({s.begin(), s.end()});
}

RecordBytes& RecordBytes::header(const std::string& version, std::uint64_t seed,
                                 const std::string& name, std::int32_t score, int level,
                                 std::uint64_t inputCount) {
    magic().fixed(1, 2).text(version).fixed(seed, 8).text(name);
    // Going through 32 unsigned bits keeps a negative score's pattern: -2 is written FE FF FF FF.
    return fixed(static_cast<std::uint32_t>(score), 4)
        .varint(static_cast<std::uint64_t>(level))
        .varint(inputCount);
}

RecordBytes& RecordBytes::press(std::uint64_t delta, int kind, int x, int y) {
    return varint(delta).fixed(static_cast<std::uint64_t>(kind), 1).fixed(
        static_cast<std::uint64_t>(x), 2).fixed(static_cast<std::uint64_t>(y), 2);
}

std::vector<unsigned char> RecordBytes::sealed() const {
    std::vector<unsigned char> all = out;
    const std::uint32_t crc = recordformat::crc32(all.data(), all.size());
    for (int i = 0; i < 4; ++i) all.push_back(static_cast<unsigned char>(crc >> (8 * i)));
    return all;
}

Record typicalGame() {
    constexpr std::uint32_t kTicksPerSecond = 25;
    Record r;
    r.gameVersion = "1.0.0";
    r.seed = 0x9E3779B97F4A7C15ULL;
    r.name = "Zoë Quartermaine";
    r.score = 187654;
    r.level = 5;
    std::uint32_t tick = 0;
    for (int level = 1; level <= 5; ++level) {
        r.inputs.push_back({tick, InputKind::kLevelStart, 588, 396, level});
        for (int second = 1; second <= 100; ++second) {
            // Presses fall 7 and 3 ticks before their second, so ticks keep rising: second 30 of
            // level 1 gives 743, 747, 750.
            const std::uint32_t secondTick = tick + second * kTicksPerSecond;
            // A press every third second, a direction switch every tenth.
            if (second % 3 == 0)
                r.inputs.push_back({secondTick - 7, InputKind::kLeftPress, 31 + 6 * second,
                                    40 + 4 * second, 0});
            if (second % 10 == 0)
                r.inputs.push_back({secondTick - 3, InputKind::kRightPress, 600, 20, 0});
            r.inputs.push_back({secondTick, InputKind::kClockSecond, 0, 0, 0});
        }
        tick += 100 * kTicksPerSecond + 1;
    }
    r.inputs.push_back({tick, InputKind::kPause, 0, 0, 0});
    r.inputs.push_back({tick, InputKind::kResume, 0, 0, 0});
    r.inputs.push_back({tick + 40, InputKind::kGiveUp, 0, 0, 0});
    return r;
}
