// The folder of kept records: each new game gets a file of its own, and tidying keeps
// exactly the table's records.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
