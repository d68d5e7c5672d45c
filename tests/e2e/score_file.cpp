/*
 * Turns score entries into the score file's bytes and back, both ways through the same fixed-size
 * records.
 */
#include "score_file.h"

namespace {
constexpr std::size_t kNameBytes = 256;
constexpr std::size_t kRecordBytes = 260;
}  // namespace

std::string scoreFileBytes(const std::vector<ScoreEntry>& entries) {
    std::string out;
    for (const ScoreEntry& e : entries) {
        std::string name = e.name;
        // Pads a short name with zeros and cuts a long one, keeping the score at byte 256.
        name.resize(kNameBytes, '\0');
        out += name;
        const auto value = static_cast<std::uint32_t>(e.score);
        // A score of 258 goes out as 2, 1, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
    }
    return out;
}

std::vector<ScoreEntry> readScoreFile(const std::string& bytes) {
    std::vector<ScoreEntry> entries;
    if (bytes.size() != kScoreFileBytes) return entries;
    for (std::size_t at = 0; at < bytes.size(); at += kRecordBytes) {
        const std::string field = bytes.substr(at, kNameBytes);
        std::uint32_t value = 0;
        // Without the unsigned char step, a byte from 0x80 up could sign-extend over the higher
        // bits.
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(static_cast<unsigned char>(bytes[at + kNameBytes + i])) << (8 * i);
        // A name filling its field has no zero: find gives npos and substr keeps all 256 bytes.
        entries.push_back({field.substr(0, field.find('\0')), static_cast<std::int32_t>(value)});
    }
    return entries;
}
