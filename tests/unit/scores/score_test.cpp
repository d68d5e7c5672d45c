/*
 * Checks the high score table through its calls and through the bytes of the file it keeps. Each
 * test that uses a file works in a temporary folder of its own: a table is built on a path that is
 * either absent or first filled by writeFile, and its ranks are compared with expected entries.
 * Two orders meet here: the table ranks best first, from rank 0, while the file stores the lowest
 * first, so expectations pass through bestFirst or lowestFirst. The last test compares two records
 * directly, without a file.
 */
#include "scores/score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "file_helpers.h"

namespace {

// The default table with the entry of score `removed` replaced by `added`, best first.
std::vector<Entry> defaultsWith(std::int32_t removed, const Entry& added) {
    // Every default entry with the removed score is left out, so ten entries come back only while
    // exactly one default has that score; the tests here pass 0, the lowest.
    std::vector<Entry> entries;
    for (const Entry& e : defaultEntries())
        if (e.score != removed) entries.push_back(e);
    entries.push_back(added);
    return bestFirst(entries);
}

// Scores run first, first + step and so on: 10 and 10 give 10 to 100, lowest first as the file
// stores them, and a step of 0 gives ten ties.
std::vector<Entry> tenOf(const std::string& prefix, std::int32_t first, std::int32_t step) {
    std::vector<Entry> entries;
    for (int i = 0; i < 10; ++i) entries.push_back({prefix + std::to_string(i), first + i * step});
    return entries;
}

}  // namespace

TEST(Highscore, WithoutAFileStartsFromTheDefaultTableAndWritesIt) {
    TempFolder dir;
    const std::string path = dir / "score.kvd";
    {
        // The capture spans the constructor alone: a missing file is an ordinary start and must
        // print nothing. GoogleTest allows one stderr capture at a time, so it has to end before
        // another begins.
        testing::internal::CaptureStderr();
        Highscore table(path.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(table.maxScores(), 10);
        EXPECT_EQ(ranksOf(table), bestFirst(defaultEntries()));
        EXPECT_STREQ(table.getName(0), "Yo mama");
        EXPECT_EQ(table.getScore(0), 405000);
        EXPECT_EQ(table.getScore(9), 0);
        const std::string bytes = fileText(path);
        ASSERT_EQ(bytes.size(), 2600u);
        EXPECT_EQ(firstDifference(bytes, tableBytes(defaultEntries())), "");
        // A record is 260 bytes, 256 of name and then 4 of score. The first score is at 256 and
        // the tenth at 9 * 260 + 256 = 2596, where 08 2e 06 00 reads as 0x00062e08, or 405000.
        EXPECT_EQ(bytes.substr(256, 4), std::string(4, '\0'));
        EXPECT_EQ(bytes.substr(2596, 4), std::string("\x08\x2e\x06\x00", 4))
            << "405000 little-endian";
    }
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"score.kvd"})
        << "no temporary file left";
}

TEST(Highscore, RanksOutsideTheTableAreEmpty) {
    TempFolder dir;
    Highscore table((dir / "score.kvd").c_str());
    // -1 and 10 lie just outside the ranks 0 to 9; the two extremes catch index arithmetic done
    // before the range check.
    for (int rank : {-1, 10, INT_MIN, INT_MAX}) {
        EXPECT_STREQ(table.getName(rank), "") << rank;
        EXPECT_EQ(table.getScore(rank), 0) << rank;
    }
}

TEST(Highscore, ReadsAndRewritesAWholeTableByteForByte) {
    struct Case {
        const char* name;
        std::vector<Entry> ascending;
    };
    // Tables are listed lowest first, because an unsorted one could not come back byte for byte. A
    // 255-byte name fills its field up to the closing zero, and the \xFF bytes, which are not
    // UTF-8, show that names are kept as raw bytes.
    const Case cases[] = {
        {"default table", defaultEntries()},
        {"plain names", tenOf("Player ", 10, 10)},
        {"UTF-8 names",
         {{"Zo\xC3\xAB", 1}, {"\xE6\x97\xA5\xE6\x9C\xAC", 2}, {"\xF0\x9F\x98\x80", 3},
          {"a", 4}, {"b", 5}, {"c", 6}, {"d", 7}, {"e", 8}, {"f", 9}, {"g", 10}}},
        {"empty and 255-byte names",
         {{"", 1}, {std::string(255, 'x'), 2}, {"", 3}, {std::string(255, '\xFF'), 4}, {"e", 5},
          {"f", 6}, {"g", 7}, {"h", 8}, {"i", 9}, {"j", 10}}},
        {"extreme scores",
         {{"min", INT_MIN}, {"b", -100000}, {"c", -1}, {"d", 0}, {"e", 1}, {"f", 255}, {"g", 256},
          {"h", 65536}, {"i", INT_MAX - 1}, {"max", INT_MAX}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "score.kvd";
        const std::string bytes = tableBytes(c.ascending);
        writeFile(path, bytes);
        {
            testing::internal::CaptureStderr();
            Highscore table(path.c_str());
            EXPECT_EQ(ranksOf(table), bestFirst(c.ascending));
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        }
        // Compared once the table is gone, so whatever its destructor does to the file is covered
        // too.
        EXPECT_EQ(firstDifference(fileText(path), bytes), "");
        EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"score.kvd"});
    }
}

TEST(Highscore, EligibleFromTheLowestStoredScoreUp) {
    struct Case {
        const char* name;
        std::vector<Entry> ascending;
        std::int32_t score;
        bool eligible;
    };
    const std::vector<Entry> allTied = tenOf("tie ", 100, 0);
    const Case cases[] = {
        {"below the lowest", defaultEntries(), -1, false},
        {"most negative", defaultEntries(), INT_MIN, false},
        {"equal to the lowest", defaultEntries(), 0, true},
        {"just above the lowest", defaultEntries(), 1, true},
        {"equal to the best", defaultEntries(), 405000, true},
        {"above the best", defaultEntries(), INT_MAX, true},
        {"below a tied table", allTied, 99, false},
        {"equal to a tied table", allTied, 100, true},
        {"below negative scores", tenOf("n", -50, 1), -51, false},
        {"equal to the lowest negative", tenOf("n", -50, 1), -50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "score.kvd";
        writeFile(path, tableBytes(c.ascending));
        const Highscore table(path.c_str());
        EXPECT_EQ(table.eligible(c.score), c.eligible);
    }
}

TEST(Highscore, AddScoreReplacesTheLowestAndWritesTheFile) {
    struct Case {
        const char* name;
        Entry added;
        std::vector<Entry> expected;  // best first
    };
    // "Low" takes the place of the 0 entry although eligible refuses a score below the lowest:
    // addScore is expected to store it without applying that test.
    const Case cases[] = {
        {"equal to the lowest", {"Al", 0}, defaultsWith(0, {"Al", 0})},
        {"above the best", {"Top", 405001}, defaultsWith(0, {"Top", 405001})},
        {"between two entries", {"Mid", 100000}, defaultsWith(0, {"Mid", 100000})},
        {"below every entry", {"Low", -5}, defaultsWith(0, {"Low", -5})},
        {"UTF-8 name",
         {"Zo\xC3\xAB \xF0\x9F\x98\x80", 7},
         defaultsWith(0, {"Zo\xC3\xAB \xF0\x9F\x98\x80", 7})},
        {"empty name", {"", 9}, defaultsWith(0, {"", 9})},
        {"255-byte name", {std::string(255, 'n'), 9}, defaultsWith(0, {std::string(255, 'n'), 9})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "score.kvd";
        {
            Highscore table(path.c_str());
            table.addScore(c.added.name.c_str(), c.added.score);
            EXPECT_EQ(ranksOf(table), c.expected);
            // Written by addScore itself, before the table goes; no stale bytes of
            // "Yo mama" behind a shorter name.
            EXPECT_EQ(firstDifference(fileText(path), tableBytes(lowestFirst(c.expected))), "");
        }
        EXPECT_EQ(firstDifference(fileText(path), tableBytes(lowestFirst(c.expected))), "");
        const Highscore again(path.c_str());
        EXPECT_EQ(ranksOf(again), c.expected);
    }
}

TEST(Highscore, AddScoreKeepsAtMost255BytesOfAName) {
    TempFolder dir;
    const std::string path = dir / "score.kvd";
    // 260 bytes, 5 too many. Copied whole, the name would lose its closing zero and run on into
    // the score bytes that follow the field.
    const std::string longName = std::string(255, 'a') + "bcdef";
    {
        Highscore table(path.c_str());
        table.addScore(longName.c_str(), 1);
        EXPECT_EQ(table.getName(9), std::string(255, 'a'));
    }
    const std::vector<Entry> expected = defaultsWith(0, {std::string(255, 'a'), 1});
    EXPECT_EQ(firstDifference(fileText(path), tableBytes(lowestFirst(expected))), "");
}

TEST(Highscore, AddScoreAmongTiedLowestReplacesExactlyOne) {
    TempFolder dir;
    const std::string path = dir / "score.kvd";
    // Builds T0 to T2 at 10, then H0 to H6 at 100 to 700: ten entries, lowest first, with a
    // three-way tie at the bottom.
    std::vector<Entry> ascending = tenOf("T", 10, 0);
    ascending.resize(3);
    for (const Entry& e : tenOf("H", 100, 100)) {
        if (ascending.size() == 10) break;
        ascending.push_back(e);
    }
    writeFile(path, tableBytes(ascending));
    Highscore table(path.c_str());
    table.addScore("New", 10);
    const std::vector<Entry> ranks = ranksOf(table);
    int tiedLeft = 0;
    // Counts the two-letter T names; "New" has three letters and stays out. Two left of three
    // means one was replaced.
    for (const Entry& e : ranks) tiedLeft += e.name.size() == 2 && e.name[0] == 'T';
    EXPECT_EQ(tiedLeft, 2);
    EXPECT_EQ(ranks[0], (Entry{"H6", 700}));
    EXPECT_EQ(ranks[6], (Entry{"H0", 100}));
    // Ranks 7 to 9 all score 10, so the new entry may stand at any of them; neither the order
    // within a tie nor which T goes is fixed.
    EXPECT_NE(std::find(ranks.begin() + 7, ranks.end(), Entry{"New", 10}), ranks.end());
    for (int r = 7; r < 10; ++r) EXPECT_EQ(ranks[r].score, 10);
}

TEST(ScoreCompare, OrdersAnyTwoScoresWithoutOverflow) {
    struct Case {
        const char* name;
        std::int32_t a, b;
        int expected;
    };
    // Subtracting the scores would not do: INT_MIN - INT_MAX overflows, and wrapped to 32 bits it
    // gives 1, the wrong sign. The result must be exactly -1, 0 or 1.
    const Case cases[] = {
        {"smaller", 1, 2, -1},
        {"greater", 2, 1, 1},
        {"equal", 7, 7, 0},
        {"extremes up", INT_MIN, INT_MAX, -1},
        {"extremes down", INT_MAX, INT_MIN, 1},
        {"negative", -1, -2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreRecord a{}, b{};
        a.score = c.a;
        b.score = c.b;
        EXPECT_EQ(scoreCompare(&a, &b), c.expected);
    }
}
