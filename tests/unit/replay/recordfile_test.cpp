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

// The mask drops the file type and keeps the permission bits, with set-id and sticky bits, so an
// extra one would show. A path that cannot be read gives 0, which equals none of the modes
// expected below.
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
    // Neither a nor b exists yet, so the write has to make both.
    ASSERT_TRUE(writeRecordFile(path, typicalGame(), &why)) << why;
    EXPECT_EQ(modeOf(tmp / "a"), 0700u);
    EXPECT_EQ(modeOf(tmp / "a/b"), 0700u);
    EXPECT_EQ(modeOf(path), 0600u);
    // The record must be alone in its folder: a temporary file left behind would appear here.
    EXPECT_EQ(listFolder(tmp / "a/b"), std::vector<std::string>{"game.replay"});
    Record back;
    ASSERT_TRUE(readRecordFile(path, &back, &why)) << why;
    EXPECT_EQ(back, typicalGame());
}

TEST(RecordFile, OnlyAPlainFileOfASaneSizeIsRead) {
    TempFolder tmp;
    // Opening a fifo to read normally waits for a writer, and /dev/zero never ends, so a reader
    // that did not check the kind of file would hang on either.
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((tmp / "folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink("/dev/zero", (tmp / "zero").c_str()), 0);
    writeFile(tmp / "empty", "");
    writeFile(tmp / "scores", tableBytes(defaultEntries()));
    writeFile(tmp / "huge", "");
    // Sets the size to one byte over the limit without writing the content.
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
    // The names are also the file names; "missing" is the one not created above.
    for (const auto& c : cases) EXPECT_EQ(readFault(tmp / c.name), c.fault) << c.name;
}

TEST(RecordFile, FailedWriteLeavesWhatWasThere) {
    TempFolder tmp;
    writeFile(tmp / "old.replay", "old");
    Record bad = typicalGame();
    // Level 0 breaks a rule of the format, so the write must fail with the old file intact.
    bad.level = 0;
    std::string why;
    EXPECT_FALSE(writeRecordFile(tmp / "old.replay", bad, &why));
    EXPECT_EQ(why, "level out of range");
    EXPECT_EQ(fileText(tmp / "old.replay"), "old");

    // A plain file where a folder should be.
    EXPECT_FALSE(writeRecordFile(tmp / "old.replay/more/new.replay", typicalGame(), &why));
    EXPECT_EQ(why, "cannot make the folder " + (tmp / "old.replay/more"));
    EXPECT_EQ(fileText(tmp / "old.replay"), "old");
    // Neither failure may leave a temporary file or a new folder.
    EXPECT_EQ(listFolder(tmp.path()), std::vector<std::string>{"old.replay"});
}

// A folder of thousands of characters is named by its start and end in the reason, as
// the one line that carries it shows it.
TEST(RecordFile, TheReasonNamesALongFolderShortly) {
    TempFolder tmp;
    std::string deep = tmp.path();
    // Fifteen folders of 251 characters with their slash make 3765. With the file names added the
    // paths come to about 4030, so the temporary folder's own path must be short to stay under the
    // usual Linux limit of 4096.
    for (int i = 0; i < 15; ++i) {
        deep += "/" + std::string(250, 'a' + i);
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    }
    // 247 bytes, within the usual 255 for a name, so the file itself can be made below.
    const std::string name = "/" + std::string(240, 'z') + ".replay";
    const struct {
        const char* name;
        std::string path;
        const char* start;
    } cases[] = {
        {"a plain file where a folder should be", deep + name + "/more/new.replay",
         "cannot make the folder "},
        // The temporary file's name is longer than a name may be.
        {"no temporary file", deep + name, "cannot create a file in "},
    };
    ASSERT_TRUE(writeFile(deep + name, "old"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(writeRecordFile(c.path, typicalGame(), &why));
        EXPECT_EQ(why.rfind(c.start, 0), 0u) << why;
        EXPECT_LT(why.size(), 200u) << why;
    }
}

}  // namespace
