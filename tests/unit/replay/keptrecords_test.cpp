// The folder of kept records: each new game gets a file of its own, tidying keeps
// exactly the table's records and removes nothing the game did not make, and a row is
// offered only its own game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "record_bytes.h"
#include "replay/keptrecords.h"
#include "replay/recordfile.h"
#include "scores/file_helpers.h"

namespace {

Record gameOf(const std::string& name, std::int32_t score) {
    Record r = typicalGame();
    r.name = name;
    r.score = score;
    return r;
}

TEST(KeptRecords, EachGameIsKeptInAFileOfItsOwn) {
    TempFolder tmp;
    const std::string folder = tmp / "data/replays";
    std::string why;
    const std::string first = keepRecord(folder, gameOf("Al", 50), &why);
    ASSERT_EQ(first, folder + "/" + recordFileName("Al", 50, 0)) << why;
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    Record again = gameOf("Al", 50);
    again.seed = 99;
    EXPECT_EQ(keepRecord(folder, again, &why), folder + "/" + recordFileName("Al", 50, 1));
    Record back;
    ASSERT_TRUE(readRecordFile(first, &back, &why)) << why;
    EXPECT_EQ(back, gameOf("Al", 50));
}

TEST(KeptRecords, TidyingRemovesOnlyRecordsOfNoEntry) {
    TempFolder tmp;
    const std::string folder = tmp / "replays";
    std::string why;
    const std::string al = keepRecord(folder, gameOf("Al", 50), &why);
    const std::string bo = keepRecord(folder, gameOf("Bo", 40), &why);
    const std::string cy = keepRecord(folder, gameOf("Cy", 10), &why);
    writeFile(folder + "/notes.txt", "mine");
    // Named like a record but no file: never removed.
    ASSERT_EQ(mkdir((folder + "/" + recordFileName("Cy", 10, 5)).c_str(), 0700), 0);

    const std::vector<std::string> paths = tidyRecords(folder, {{"Al", 50}, {"Yo mama", 45}, {"Bo", 40}});
    EXPECT_EQ(paths, (std::vector<std::string>{al, "", bo}));
    EXPECT_FALSE(present(cy));
    EXPECT_EQ(listFolder(folder),
              (std::vector<std::string>{recordFileName("Cy", 10, 5), recordFileName("Bo", 40, 0),
                                        recordFileName("Al", 50, 0), "notes.txt"}));
    EXPECT_TRUE(recordFilesIn(tmp / "missing").empty());
}

// Only files the game made go: what only looks like one of its records stays, and so
// does everything reached through a folder that is a link.
TEST(KeptRecords, TidyingRemovesNothingTheGameDidNotMake) {
    TempFolder tmp;
    const std::string folder = tmp / "replays";
    std::string why;
    const std::string gone = keepRecord(folder, gameOf("Al", 50), &why);
    ASSERT_FALSE(gone.empty()) << why;
    // A stranger's file of a record's name, without the record's magic.
    const std::string stranger = folder + "/" + recordFileName("Bo", 777, 0);
    ASSERT_TRUE(writeFile(stranger, "someone's notes"));
    // A record with a second name elsewhere: that name is someone's.
    const std::string linked = keepRecord(folder, gameOf("Cy", 10), &why);
    ASSERT_EQ(link(linked.c_str(), (tmp / "mine.replay").c_str()), 0);
    // Records of another folder, reached through a link named as the game's folder.
    const std::string elsewhere = tmp / "elsewhere";
    const std::string theirs = keepRecord(elsewhere, gameOf("Di", 20), &why);
    ASSERT_EQ(symlink(elsewhere.c_str(), (tmp / "linked").c_str()), 0);

    tidyRecords(folder, {{"Yo mama", 45}});
    tidyRecords(tmp / "linked", {{"Yo mama", 45}});
    EXPECT_FALSE(present(gone));
    EXPECT_TRUE(present(stranger));
    EXPECT_TRUE(present(linked));
    EXPECT_TRUE(present(tmp / "mine.replay"));
    EXPECT_TRUE(present(theirs));
}

// A copy killed while writing a record leaves its temporary file; the next start
// removes it, and nothing else of that form that is not plainly one.
TEST(KeptRecords, TemporaryFilesOfRecordsLeftBehindAreRemoved) {
    TempFolder tmp;
    const std::string folder = tmp / "replays";
    std::string why;
    const std::string kept = keepRecord(folder, gameOf("Al", 50), &why);
    ASSERT_FALSE(kept.empty()) << why;
    const std::string record = recordFileName("Bo", 40, 0);
    for (const char* left : {".tmpA1b2C3", ".tmpzzzzzz"})
        ASSERT_TRUE(writeFile(folder + "/" + record + left, "cut short"));
    // Not of a record's temporary name, or not a plain file of one link.
    const std::vector<std::string> stay = {record + ".tmpA1b2C", record + ".tmpA1b2C3d",
                                           "notes.txt.tmpA1b2C3", record + ".tmpLinked",
                                           record + ".tmpFolder"};
    ASSERT_TRUE(writeFile(folder + "/" + stay[0], "x"));
    ASSERT_TRUE(writeFile(folder + "/" + stay[1], "x"));
    ASSERT_TRUE(writeFile(folder + "/" + stay[2], "x"));
    ASSERT_EQ(link(kept.c_str(), (folder + "/" + stay[3]).c_str()), 0);
    ASSERT_EQ(mkdir((folder + "/" + stay[4]).c_str(), 0700), 0);
    // The same leftovers behind a link named as the game's folder stay.
    const std::string elsewhere = tmp / "elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_TRUE(writeFile(elsewhere + "/" + record + ".tmpA1b2C3", "theirs"));
    ASSERT_EQ(symlink(elsewhere.c_str(), (tmp / "linked").c_str()), 0);

    removeLeftoverRecordTemps(folder);
    removeLeftoverRecordTemps(tmp / "linked");
    std::vector<std::string> expected = stay;
    expected.push_back(recordFileName("Al", 50, 0));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listFolder(folder), expected);
    EXPECT_EQ(listFolder(elsewhere), (std::vector<std::string>{record + ".tmpA1b2C3"}));
}

// The file name only locates a record: a record copied over another entry's file, or
// one that does not read, is no row's game.
TEST(KeptRecords, ARowIsOfferedOnlyItsOwnGame) {
    TempFolder tmp;
    const std::string folder = tmp / "replays";
    std::string why;
    const std::string al = keepRecord(folder, gameOf("Al", 50), &why);
    const std::string bo = keepRecord(folder, gameOf("Bo", 40), &why);
    const std::string cy = keepRecord(folder, gameOf("Cy", 30), &why);
    const std::vector<TableEntry> ranks = {{"Al", 50}, {"Bo", 40}, {"Cy", 30}};
    ASSERT_EQ(recordsByRank(folder, ranks), (std::vector<std::string>{al, bo, cy}));

    ASSERT_TRUE(writeFile(al, fileText(bo)));
    ASSERT_TRUE(writeFile(cy, fileText(cy).substr(0, 40)));
    EXPECT_EQ(recordsByRank(folder, ranks), (std::vector<std::string>{"", bo, ""}));
    EXPECT_EQ(tidyRecords(folder, ranks), (std::vector<std::string>{"", bo, ""}));
}

}  // namespace
