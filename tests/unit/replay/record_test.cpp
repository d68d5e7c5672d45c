// The record of a game and its file format: what is written reads back the same, and
// no damaged or hostile bytes read as a record.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "record_bytes.h"
#include "playfield/game.h"
#include "replay/record.h"

namespace {

using Bytes = std::vector<unsigned char>;

// One input of each layout: tick and kind alone, a press with its position, and a level start with
// level and picture size. Tests below change inputs[0], [1] and [2] by place and count on that
// order. The negative score makes the sign go through the file as well.
Record smallGame() {
    Record r;
    r.gameVersion = "1.0.0";
    r.seed = 0x0102030405060708ULL;
    r.name = "Al";
    r.score = -2;
    r.level = 3;
    r.inputs = {{25, InputKind::kClockSecond, 0, 0, 0},
                {30, InputKind::kLeftPress, 300, 200, 0},
                {200, InputKind::kLevelStart, 600, 400, 2}};
    return r;
}

// A failed encoding is reported but does not end the test; the caller then goes on with whatever
// bytes are there.
Bytes encoded(const Record& r) {
    Bytes bytes;
    std::string why;
    EXPECT_TRUE(encodeRecord(r, &bytes, &why)) << why;
    return bytes;
}

// What a failed decode must leave in the caller's record.
Record sentinel() {
    Record r = smallGame();
    // The small game is itself damaged and decoded below, so the sentinel needs a name of its own:
    // a decoder that filled in the record before failing would otherwise leave an equal one
    // behind.
    r.name = "untouched";
    return r;
}

// The reason decoding gives, or "decoded" when it reads a record; the caller's record
// must stay untouched on failure.
std::string decodeFault(const Bytes& bytes) {
    Record r = sentinel();
    std::string why;
    // For an empty vector data() may be null, so the decoder also has to cope with a null pointer
    // and size 0.
    if (decodeRecord(bytes.data(), bytes.size(), &r, &why)) return "decoded";
    EXPECT_EQ(r, sentinel());
    EXPECT_FALSE(why.empty());
    return why;
}

TEST(RecordFormat, ChecksumIsTheStandardCrc32) {
    const std::string check = "123456789";
    // This is the well-known check value of CRC-32 for these nine digits. It is needed because
    // RecordBytes::sealed() calls the same function as the code under test: a wrong checksum would
    // agree with itself in the other tests.
    EXPECT_EQ(recordformat::crc32(reinterpret_cast<const unsigned char*>(check.data()), check.size()),
              0xCBF43926u);
}

// Pins the format: a change of layout breaks every record already kept.
TEST(RecordFormat, SmallGameHasTheseBytes) {
    // Each input stores the ticks since the one before it: 25, then 30 - 25 = 5, then 200 - 30 =
    // 170, which needs two bytes. Positions and sizes are two bytes, low one first, so 300 is 2C
    // 01 and 600 is 58 02. A level start puts its level before the width and height.
    const Bytes want = RecordBytes()
                           .header("1.0.0", 0x0102030405060708ULL, "Al", -2, 3, 3)
                           .raw({25, 3})                      // tick 25, clock second
                           .raw({5, 1, 0x2C, 0x01, 0xC8, 0})  // +5, left press (300, 200)
                           .raw({0xAA, 0x01, 7, 2, 0x58, 0x02, 0x90, 0x01})  // +170, level 2 on 600 by 400
                           .sealed();
    EXPECT_EQ(encoded(smallGame()), want);
}

TEST(RecordFormat, RecordsReadBackAsWritten) {
    Record extremes = smallGame();
    extremes.seed = UINT64_MAX;
    extremes.score = INT32_MIN;
    extremes.level = Record::kMaxLevel;
    extremes.name = "";
    for (int i = 0; i < 30; ++i) extremes.name += "\xF0\x9F\x8E\xAE";  // four bytes each
    // Several inputs may share a tick, so differences of 0 must survive, as must the largest
    // possible tick. 671 and 511 are the last position inside the frame, and the level start uses
    // the smallest picture and the highest level.
    extremes.inputs = {{0, InputKind::kLeftPress, 0, 0, 0},
                       {0, InputKind::kRightPress, 671, 511, 0},
                       {0, InputKind::kPause, 0, 0, 0},
                       {UINT32_MAX - 1, InputKind::kResume, 0, 0, 0},
                       {UINT32_MAX, InputKind::kLevelStart, Game::kPictureMinPx,
                        Game::kPictureMinPx, Record::kMaxLevel},
                       {UINT32_MAX, InputKind::kGiveUp, 0, 0, 0}};
    Record noInputs = smallGame();
    noInputs.inputs.clear();
    noInputs.score = INT32_MAX;
    noInputs.gameVersion = std::string(Record::kMaxVersionBytes, '~');
    Record most = smallGame();
    most.inputs.clear();
    // A step of 40000 ticks takes three bytes, so an input fills eight with its kind and position,
    // and a full record must still be accepted at that size. The product has to stay within 32
    // bits, which it does up to i = 107374; past that the ticks would wrap and go backwards.
    for (std::uint32_t i = 0; i < Record::kMaxInputs; ++i)
        most.inputs.push_back({40000 * i, InputKind::kRightPress, 639, 479, 0});
    // Input 0 is a clock second, stored as tick and kind alone, so the 77 and the 9 never reach
    // the file. The record read back must count as equal all the same.
    Record unusedFields = smallGame();
    unusedFields.inputs[0].x = 77;
    unusedFields.inputs[0].level = 9;
    const struct {
        const char* name;
        Record record;
    } cases[] = {{"small", smallGame()},
                 {"typical", typicalGame()},
                 {"extremes", extremes},
                 {"no inputs", noInputs},
                 {"as many inputs as allowed", most},
                 {"fields a kind does not use", unusedFields}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = encoded(c.record);
        Record back;
        std::string why;
        ASSERT_TRUE(decodeRecord(bytes.data(), bytes.size(), &back, &why)) << why;
        EXPECT_EQ(back, c.record);
        // Encoding the result again must give the same bytes, which also shows up differences that
        // the comparison of records passes over.
        EXPECT_EQ(encoded(back), bytes);
    }
}

TEST(RecordFormat, TypicalGameOfFiveLevelsFitsInAFewKilobytes) {
    // The game has 723 inputs, 500 of them clock seconds of two bytes each; with six bytes for a
    // press the whole comes to about 2400 bytes. The limit leaves room for small changes but not
    // for storing full ticks or unused fields with every input.
    const Bytes bytes = encoded(typicalGame());
    ::testing::Test::RecordProperty("bytes", static_cast<int>(bytes.size()));
    EXPECT_LT(bytes.size(), 4096u);
}

TEST(RecordFormat, RecordsThatBreakARuleAreNotWritten) {
    // Takes a fresh small game and applies one change, so the fault named can only come from that
    // change.
    auto with = [](auto change) {
        Record r = smallGame();
        change(r);
        return r;
    };
    // The names cover separate UTF-8 rules: C0 AF is a slash in two bytes instead of one, ED A0 80
    // stands for the surrogate U+D800, and F4 90 80 80 for U+110000, just past the last code
    // point. Numbers sit one step beyond their limit where there is one, such as tick 29 after the
    // press at 30.
    const struct {
        const char* name;
        Record record;
        const char* fault;
    } cases[] = {
        {"no game version", with([](Record& r) { r.gameVersion = ""; }), "bad game version"},
        {"long game version",
         with([](Record& r) { r.gameVersion = std::string(Record::kMaxVersionBytes + 1, '1'); }),
         "bad game version"},
        {"control in game version", with([](Record& r) { r.gameVersion = "1.0\n"; }),
         "bad game version"},
        {"31 characters", with([](Record& r) { r.name = std::string(31, 'a'); }), "name too long"},
        {"overlong UTF-8", with([](Record& r) { r.name = "a\xC0\xAF"; }), "name not printable UTF-8"},
        {"surrogate", with([](Record& r) { r.name = "\xED\xA0\x80"; }), "name not printable UTF-8"},
        {"beyond Unicode", with([](Record& r) { r.name = "\xF4\x90\x80\x80"; }),
         "name not printable UTF-8"},
        {"lone continuation", with([](Record& r) { r.name = "\x80"; }), "name not printable UTF-8"},
        {"cut sequence", with([](Record& r) { r.name = "ab\xE2\x82"; }), "name not printable UTF-8"},
        {"escape", with([](Record& r) { r.name = "a\x1B[2J"; }), "name not printable UTF-8"},
        {"C1 control", with([](Record& r) { r.name = "a\xC2\x85"; }), "name not printable UTF-8"},
        {"zero byte", with([](Record& r) { r.name = std::string("a\0b", 3); }),
         "name not printable UTF-8"},
        {"level 0", with([](Record& r) { r.level = 0; }), "level out of range"},
        {"level too high", with([](Record& r) { r.level = Record::kMaxLevel + 1; }),
         "level out of range"},
        {"press right of the frame",
         with([](Record& r) { r.inputs[1].x = Record::kPressLimitXPx; }),
         "press outside the frame"},
        {"press below the frame",
         with([](Record& r) { r.inputs[1].y = Record::kPressLimitYPx; }),
         "press outside the frame"},
        {"press left of the frame", with([](Record& r) { r.inputs[1].x = -1; }),
         "press outside the frame"},
        {"level start 0", with([](Record& r) { r.inputs[2].level = 0; }), "level out of range"},
        {"picture wider than a level's", with([](Record& r) { r.inputs[2].x = 601; }),
         "picture size out of range"},
        {"picture narrower than a level's", with([](Record& r) { r.inputs[2].x = 35; }),
         "picture size out of range"},
        {"unknown kind", with([](Record& r) { r.inputs[0].kind = static_cast<InputKind>(8); }),
         "unknown input kind"},
        {"ticks go backwards", with([](Record& r) { r.inputs[2].tick = 29; }),
         "ticks go backwards"},
        {"too many inputs",
         with([](Record& r) {
             // One input over the limit, all on the same tick, which is allowed, so that only the
             // count is at fault.
             r.inputs.assign(Record::kMaxInputs + 1, {1, InputKind::kPause, 0, 0, 0});
         }),
         "too many inputs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recordFault(c.record), c.fault);
        // Filled beforehand so that an encoder which clears or half fills its output before
        // failing is noticed.
        Bytes bytes{1, 2, 3};
        std::string why;
        EXPECT_FALSE(encodeRecord(c.record, &bytes, &why));
        EXPECT_EQ(why, c.fault);
        EXPECT_EQ(bytes, (Bytes{1, 2, 3}));
    }
}

// A record holds only level starts a level can start on: a picture a level refuses
// would be tried again for ever when the record is watched.
TEST(RecordFormat, PictureSizesAreThoseALevelCanUse) {
    // Sizes on both sides of the 36 pixel minimum, for width and height apart and together, and
    // the largest picture.
    const struct {
        int width, height;
    } sizes[] = {{35, 400}, {600, 35}, {36, 400}, {600, 36}, {36, 36}, {35, 35}, {600, 400}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " by " + std::to_string(size.height));
        // Built by hand because the encoder refuses the sizes that are out of range. The three raw
        // bytes are tick difference 0, kind 7 for a level start, and level 1.
        const Bytes bytes = RecordBytes()
                                .header("1.0.0", 7, "Al", 10, 1, 1)
                                .raw({0, 7, 1})
                                .fixed(static_cast<std::uint64_t>(size.width), 2)
                                .fixed(static_cast<std::uint64_t>(size.height), 2)
                                .sealed();
        // The expected answer comes from starting a real level, not from a list, so the decoder's
        // limits and the game's cannot drift apart unnoticed.
        const bool levelStarts = !Game(1, Bitmap(size.width, size.height)).error();
        EXPECT_EQ(decodeFault(bytes), levelStarts ? "decoded" : "picture size out of range");
    }
    // If the minimum changed, the sizes above would no longer lie on either side of it and the
    // test would prove little; this line then fails as a reminder to choose new ones.
    EXPECT_EQ(Game::kPictureMinPx, 36);
}

TEST(RecordFormat, NameOfThirtyCharactersOfAnyWidthIsKept) {
    // Characters of one, two, three and four bytes: thirty of them take 30 to 120 bytes, so the
    // limit has to count characters and not bytes.
    for (const char* character : {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8E\xAE"}) {
        Record r = smallGame();
        r.name.clear();
        for (int i = 0; i < 30; ++i) r.name += character;
        EXPECT_EQ(recordFault(r), "") << character;
    }
}

TEST(RecordDamage, CutShortAnywhereReadsAsNoRecord) {
    const Bytes whole = encoded(typicalGame());
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::string why = decodeFault(Bytes(whole.begin(), whole.begin() + size));
        // Ten bytes are the least that hold the magic (4), the version (2) and the checksum (4).
        // From there on the last four bytes left are taken for the checksum and do not match what
        // precedes them.
        if (size < 10)
            EXPECT_EQ(why, "truncated") << size;
        else
            EXPECT_EQ(why, "checksum mismatch (damaged or cut short)") << size;
    }
}

TEST(RecordDamage, EveryFlippedBitIsCaught) {
    const Bytes whole = encoded(smallGame());
    for (std::size_t at = 0; at < whole.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes damaged = whole;
            damaged[at] ^= static_cast<unsigned char>(1 << bit);
            const std::string why = decodeFault(damaged);
            // The magic in bytes 0 to 3 and the version in bytes 4 and 5 are judged before the
            // checksum, so damage there gets its own reason. From byte 6 on the checksum answers,
            // and CRC-32 notices any single flipped bit, those in its own four bytes included.
            if (at < 4)
                EXPECT_EQ(why, "not a replay record") << at;
            else if (at < 6)
                EXPECT_EQ(why.rfind("unknown format version ", 0), 0u) << at << ": " << why;
            else
                EXPECT_EQ(why, "checksum mismatch (damaged or cut short)") << at;
        }
    }
}

// Bytes with a valid checksum that still break the format: a writer's fault or a file
// made to harm.
TEST(RecordDamage, SealedButMalformedBytesAreRefusedWithTheirReason) {
    // The count is what the header claims and need not match the inputs appended afterwards;
    // several cases rest on that. The plain auto return copies the builder, which it must, since
    // header() returns a reference to a temporary that is gone after the return.
    auto game = [](std::uint64_t count) {
        return RecordBytes().header("1.0.0", 7, "Al", 10, 1, count);
    };
    // Some of these depend on the order of checks: the text file has only six bytes but is refused
    // for its magic, not its length. A number must take its shortest form, so 81 00 for 1 is bad.
    // A count of 1000 with one press behind it is refused before any input is read for it. The
    // tick case adds 1 to the largest 32-bit tick and must be refused instead of wrapping to 0.
    const struct {
        const char* name;
        Bytes bytes;
        std::string fault;
    } cases[] = {
        {"empty", {}, "truncated"},
        {"text file", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a replay record"},
        {"magic alone", RecordBytes().magic().bytes(), "truncated"},
        {"version 0", RecordBytes().magic().fixed(0, 2).text("1.0.0").sealed(),
         "unknown format version 0"},
        {"version 2", RecordBytes().magic().fixed(2, 2).text("1.0.0").sealed(),
         "unknown format version 2"},
        {"version 65535", RecordBytes().magic().fixed(65535, 2).sealed(),
         "unknown format version 65535"},
        {"header cut short", RecordBytes().magic().fixed(1, 2).text("1.0.0").sealed(), "truncated"},
        {"name longer than the rest",
         RecordBytes().magic().fixed(1, 2).text("1.0.0").fixed(7, 8).raw({200, 'A'}).sealed(),
         "truncated"},
        {"huge count", game(0xFFFFFFFFu).sealed(), "too many inputs"},
        {"count beyond the limit", game(Record::kMaxInputs + 1).sealed(), "too many inputs"},
        {"count beyond the bytes", game(1000).press(1, 1, 5, 5).sealed(), "too many inputs"},
        {"count above 32 bits", game(1ULL << 32).sealed(), "bad number"},
        {"count too few", game(1).press(1, 1, 5, 5).press(1, 1, 5, 5).sealed(),
         "bytes after the end"},
        {"inputs cut short", game(2).press(1, 1, 5, 5).raw({1, 1, 5}).sealed(), "truncated"},
        {"overlong number", game(1).raw({0x81, 0x00, 3}).sealed(), "bad number"},
        {"number of six bytes", game(1).raw({0x81, 0x80, 0x80, 0x80, 0x80, 0x00, 3}).sealed(),
         "bad number"},
        {"tick beyond 32 bits", game(2).varint(UINT32_MAX).raw({3}).varint(1).raw({3}).sealed(),
         "tick out of range"},
        {"kind 0", game(1).raw({1, 0}).sealed(), "unknown input kind 0"},
        {"kind 8", game(1).raw({1, 8}).sealed(), "unknown input kind 8"},
        {"kind 255", game(1).raw({1, 255}).sealed(), "unknown input kind 255"},
        {"press at x 672", game(1).press(1, 1, 672, 0).sealed(), "press outside the frame"},
        {"press at y 65535", game(1).press(1, 2, 0, 65535).sealed(), "press outside the frame"},
        {"level start 0", game(1).raw({1, 7, 0, 0x58, 0x02, 0x90, 0x01}).sealed(),
         "level out of range"},
        {"level start huge", game(1).raw({1, 7}).varint(UINT32_MAX).raw({0x58, 0x02, 0x90, 0x01}).sealed(),
         "level out of range"},
        {"level start without its picture size", game(1).raw({1, 7, 1}).sealed(), "truncated"},
        {"picture 0 wide", game(1).raw({1, 7, 1, 0, 0, 0x90, 0x01}).sealed(),
         "picture size out of range"},
        {"picture 401 high", game(1).raw({1, 7, 1, 0x58, 0x02, 0x91, 0x01}).sealed(),
         "picture size out of range"},
        {"final level 0", RecordBytes().header("1.0.0", 7, "Al", 10, 0, 0).sealed(),
         "level out of range"},
        {"name not UTF-8", RecordBytes().header("1.0.0", 7, "\xFF\xFE", 10, 1, 0).sealed(),
         "name not printable UTF-8"},
        {"no game version", RecordBytes().header("", 7, "Al", 10, 1, 0).sealed(),
         "bad game version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The helper also checks for each case that the caller's record was left alone.
        EXPECT_EQ(decodeFault(c.bytes), c.fault);
    }
    // The same builder makes a record that reads: the faults above are the cases' own.
    EXPECT_EQ(decodeFault(game(1).press(1, 1, 639, 479).sealed()), "decoded");
}

}  // namespace
