// Record files on disk: written whole into private folders, and read only when a plain
// file of a sane size lies there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "record_bytes.h"
#include "replay/recordfile.h"
#include "scores/file_helpers.h"

namespace {

unsigned modeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::string readFault(const std::string& path) {
    Record r;
    std::string why;
    return readRecordFile(path, &r, &why) ? "read" : why;
}

TEST(RecordFile, WrittenIntoMadePrivateFoldersAndReadBack) {
    TempFolder tmp;
    const std::string path = tmp / "a/b/game.replay";
    std::string why;
    ASSERT_TRUE(writeRecordFile(path, typicalGame(), &why)) << why;
    EXPECT_EQ(modeOf(tmp / "a"), 0700u);
    EXPECT_EQ(modeOf(tmp / "a/b"), 0700u);
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(listFolder(tmp / "a/b"), std::vector<std::string>{"game.replay"});
    Record back;
    ASSERT_TRUE(readRecordFile(path, &back, &why)) << why;
    EXPECT_EQ(back, typicalGame());
}

TEST(RecordFile, OnlyAPlainFileOfASaneSizeIsRead) {
    TempFolder tmp;
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((tmp / "folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink("/dev/zero", (tmp / "zero").c_str()), 0);
    writeFile(tmp / "empty", "");
    writeFile(tmp / "scores", tableBytes(defaultEntries()));
    writeFile(tmp / "huge", "");
    ASSERT_EQ(truncate((tmp / "huge").c_str(), recordformat::kMaxFileBytes + 1), 0);
    const struct {
        const char* name;
        const char* fault;
    } cases[] = {
        {"missing", "No such file or directory"},
        {"fifo", "not a plain file"},
        {"folder", "not a plain file"},
        {"zero", "not a plain file"},
        {"huge", "larger than 1048576 bytes"},
        {"empty", "truncated"},
        {"scores", "not a replay record"},
    };
    for (const auto& c : cases) EXPECT_EQ(readFault(tmp / c.name), c.fault) << c.name;
}

TEST(RecordFile, FailedWriteLeavesWhatWasThere) {
    TempFolder tmp;
    writeFile(tmp / "old.replay", "old");
    Record bad = typicalGame();
    bad.level = 0;
    std::string why;
    EXPECT_FALSE(writeRecordFile(tmp / "old.replay", bad, &why));
    EXPECT_EQ(why, "level out of range");
    EXPECT_EQ(fileText(tmp / "old.replay"), "old");

    // A plain file where a folder should be.
    EXPECT_FALSE(writeRecordFile(tmp / "old.replay/more/new.replay", typicalGame(), &why));
    EXPECT_EQ(why, "cannot make the folder " + (tmp / "old.replay/more"));
    EXPECT_EQ(fileText(tmp / "old.replay"), "old");
    EXPECT_EQ(listFolder(tmp.path()), std::vector<std::string>{"old.replay"});
}

}  // namespace
