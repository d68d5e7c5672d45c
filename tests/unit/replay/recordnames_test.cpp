// Naming the records kept beside the Top 10, and finding each entry's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay/recordnames.h"

namespace {

using Names = std::vector<std::string>;

// FNV-1a 64 of "a" and of nothing, as its authors publish them.
constexpr const char* kHashA = "af63dc4c8601ec8c";
// The lowest int score and the highest 32-bit sequence used with this hash below must print in
// full; 4294967295 is the last sequence there is.
constexpr const char* kHashEmpty = "cbf29ce484222325";

// Spells the layout out by hand, so the expected names do not come from the code under test:
// "405000", kHashA and "12" give 405000_af63dc4c8601ec8c_12.replay.
std::string named(const std::string& score, const char* hash, const std::string& sequence) {
    return score + "_" + hash + "_" + sequence + ".replay";
}

TEST(RecordNames, ScoreNameHashAndSequenceMakeTheName) {
    EXPECT_EQ(recordFileName("a", 0, 0), named("0", kHashA, "0"));
    EXPECT_EQ(recordFileName("", -2147483647 - 1, 4294967295u),
              named("-2147483648", kHashEmpty, "4294967295"));
    EXPECT_EQ(recordFileName("a/b", 12, 3).find('/'), std::string::npos);
}

TEST(RecordNames, OnlyTheExactFormIsARecordName) {
    // Each value has one accepted spelling, so a plus sign, leading zeros, -0 and upper-case hash
    // digits are refused. 2147483648 is one above the highest score, 4294967296 one above the
    // highest sequence, and the hash of 15 digits is one short.
    const struct {
        std::string name;
        bool isRecord;
    } cases[] = {
        {named("405000", kHashA, "12"), true},
        {named("-7", kHashA, "0"), true},
        {named("0", kHashA, "0") + ".tmpAb12Cd", false},
        {named("+7", kHashA, "0"), false},
        {named("07", kHashA, "0"), false},
        {named("-0", kHashA, "0"), false},
        {named("7", kHashA, "00"), false},
        {named("2147483648", kHashA, "0"), false},
        {named("7", kHashA, "4294967296"), false},
        {named("7", "AF63DC4C8601EC8C", "0"), false},
        {named("7", "f63dc4c8601ec8c", "0"), false},
        {"7_" + std::string(kHashA) + "_0.REPLAY", false},
        {"7_" + std::string(kHashA) + ".replay", false},
        {".replay", false},
        {"score.kvd", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isRecordFileName(c.name), c.isRecord) << c.name;
}

TEST(RecordNames, ANewRecordFollowsTheLatestOfItsNameAndScore) {
    const Names folder = {recordFileName("Al", 50, 0), recordFileName("Al", 50, 4),
                          recordFileName("Al", 60, 9), recordFileName("Bo", 50, 7), "notes.txt"};
    // Al's highest sequence at 50 is 4, so the next is 5: the gap from 1 to 3 is not filled, and 9
    // (another score) and 7 (another name) do not count.
    EXPECT_EQ(newRecordFileName(folder, "Al", 50), recordFileName("Al", 50, 5));
    EXPECT_EQ(newRecordFileName(folder, "Al", 70), recordFileName("Al", 70, 0));
    EXPECT_EQ(newRecordFileName(folder, "Cy", 50), recordFileName("Cy", 50, 0));
    // The last sequence has no successor in 32 bits; the answer is an empty name instead of a wrap
    // to 0, which would make the newest record look like the oldest.
    EXPECT_EQ(newRecordFileName({recordFileName("Al", 50, 4294967295u)}, "Al", 50), "");
}

TEST(RecordNames, EachEntryFindsItsOwnRecord) {
    const std::string al0 = recordFileName("Al", 50, 0), al3 = recordFileName("Al", 50, 3),
                      al8 = recordFileName("Al", 50, 8), bo = recordFileName("Bo", 50, 0),
                      gone = recordFileName("Cy", 10, 0);
    // When n ranks share a name and score, they get the n records of highest sequence, the lowest
    // of these first: two Als with al3 and al8 take them in that order, while one Al with al0 and
    // al3 takes al3 and leaves al0.
    const struct {
        const char* name;
        std::vector<TableEntry> ranks;
        Names folder;
        // One name for each rank, in rank order; empty where no record is left for it.
        Names byRank;
        Names unclaimed;
    } cases[] = {
        {"same score, other names", {{"Bo", 50}, {"Al", 50}}, {al0, bo}, {bo, al0}, {}},
        {"twins take their records oldest first",
         {{"Zed", 90}, {"Al", 50}, {"Al", 50}},
         {al8, al3},
         {"", al3, al8},
         {}},
        {"the older twin's record leaves when a later equal score replaced it",
         {{"Al", 50}, {"Bo", 50}},
         {al0, al3, bo},
         {al3, bo},
         {al0}},
        {"records of fallen entries are unclaimed",
         {{"Al", 50}},
         {gone, al0, "notes.txt"},
         {al0},
         {gone}},
        {"more twins than records", {{"Al", 50}, {"Al", 50}}, {al3}, {al3, ""}, {}},
        {"empty folder", {{"Al", 50}}, {}, {""}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordMatch match = matchRecords(c.ranks, c.folder);
        EXPECT_EQ(match.byRank, c.byRank);
        EXPECT_EQ(match.unclaimed, c.unclaimed);
    }
}

}  // namespace
