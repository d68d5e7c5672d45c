/*
 * Turns a score, a name and a sequence number into a file name and back, and matches table entries
 * to files by those parts alone, opening no file. newRecordFileName and matchRecords both group
 * the folder's names through byPair, which drops whatever parse refuses. Names are hashed before
 * each lookup, so entries and files meet on the same score and hash.
 */
#include "replay/recordnames.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <utility>

namespace {

constexpr const char* kSuffix = ".replay";
constexpr char kSeparator = '_';

struct NameParts {
    std::int32_t score;
    std::uint64_t nameHash;
    std::uint32_t sequence;
};

// Which entry a record belongs to.
using Pair = std::pair<std::int32_t, std::uint64_t>;

std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : bytes) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, and the
        // same name would hash differently from one platform to another.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string fileNameOf(const NameParts& p) {
    // The longest name takes 11 + 1 + 16 + 1 + 10 + 7 = 46 characters and the final zero, so
    // nothing is cut.
    char text[80];
    std::snprintf(text, sizeof text, "%ld%c%016llx%c%lu%s", static_cast<long>(p.score), kSeparator,
                  static_cast<unsigned long long>(p.nameHash), kSeparator,
                  static_cast<unsigned long>(p.sequence), kSuffix);
    return text;
}

template <typename Number>
bool parseNumber(const std::string& text, int base, Number* value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, *value, base);
    // from_chars stops at the first character that does not fit, so the end check refuses trailing
    // text; empty or out-of-range text fails through ec.
    return result.ec == std::errc() && result.ptr == end;
}

// Only the one spelling format gives: no leading zeros, signs or upper-case digits.
bool parse(const std::string& fileName, NameParts* p) {
    const std::string suffix = kSuffix;
    if (fileName.size() <= suffix.size() ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string stem = fileName.substr(0, fileName.size() - suffix.size());
    const std::size_t second = stem.rfind(kSeparator);
    // A separator at 0 leaves no room for another before it, and second - 1 would wrap round.
    if (second == std::string::npos || second == 0) return false;
    const std::size_t first = stem.rfind(kSeparator, second - 1);
    if (first == std::string::npos) return false;
    // In "5_00000000000000ab_2" the separators are at 1 and 18, giving 5, 0xab and 2. Building the
    // name again refuses other spellings: "05" reads as 5 but comes back as "5".
    return parseNumber(stem.substr(0, first), 10, &p->score) &&
           parseNumber(stem.substr(first + 1, second - first - 1), 16, &p->nameHash) &&
           parseNumber(stem.substr(second + 1), 10, &p->sequence) && fileNameOf(*p) == fileName;
}

// The records of each pair, oldest first.
std::map<Pair, std::vector<std::pair<std::uint32_t, std::string>>> byPair(
    const std::vector<std::string>& fileNames) {
    std::map<Pair, std::vector<std::pair<std::uint32_t, std::string>>> pairs;
    for (const std::string& fileName : fileNames) {
        NameParts p;
        if (parse(fileName, &p)) pairs[{p.score, p.nameHash}].emplace_back(p.sequence, fileName);
    }
    // Sorts by sequence as a number, so 10 follows 9, which text order would reverse.
    for (auto& entry : pairs) std::sort(entry.second.begin(), entry.second.end());
    return pairs;
}

}  // namespace

std::string recordFileName(const std::string& name, std::int32_t score, std::uint32_t sequence) {
    return fileNameOf({score, fnv1a(name), sequence});
}

bool isRecordFileName(const std::string& fileName) {
    NameParts p;
    return parse(fileName, &p);
}

std::string newRecordFileName(const std::vector<std::string>& fileNames, const std::string& name,
                              std::int32_t score) {
    const auto pairs = byPair(fileNames);
    const auto found = pairs.find({score, fnv1a(name)});
    if (found == pairs.end()) return recordFileName(name, score, 0);
    const std::uint32_t last = found->second.back().first;
    // Gaps are not filled: after 0 and 3 comes 4. Adding 1 to the maximum would wrap to 0, the
    // oldest place.
    return last == UINT32_MAX ? "" : recordFileName(name, score, last + 1);
}

RecordMatch matchRecords(const std::vector<TableEntry>& ranks,
                         const std::vector<std::string>& fileNames) {
    auto pairs = byPair(fileNames);
    std::map<Pair, std::size_t> entries;
    for (const TableEntry& e : ranks) ++entries[{e.score, fnv1a(e.name)}];
    RecordMatch match;
    for (auto& [pair, records] : pairs) {
        // Three records for two entries give extra = 3 - 2 = 1, so the oldest goes. A pair without
        // an entry counts 0 and loses all its records; min keeps the unsigned difference from
        // wrapping.
        const std::size_t extra = records.size() - std::min(records.size(), entries[pair]);
        for (std::size_t i = 0; i < extra; ++i) match.unclaimed.push_back(records[i].second);
        records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(extra));
    }
    std::map<Pair, std::size_t> taken;
    for (const TableEntry& e : ranks) {
        const Pair pair{e.score, fnv1a(e.name)};
        const auto& records = pairs[pair];
        // Counts the entries of this pair already served, so equal entries get successive records.
        const std::size_t next = taken[pair]++;
        match.byRank.push_back(next < records.size() ? records[next].second : "");
    }
    std::sort(match.unclaimed.begin(), match.unclaimed.end());
    return match;
}
