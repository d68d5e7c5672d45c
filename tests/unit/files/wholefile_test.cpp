// A file written whole or not at all: the old one stays until the new one is complete,
// and nothing is left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "files/wholefile.h"
#include "scores/file_helpers.h"

namespace {

// The length comes from the string and not from a terminating null, so a text with a null byte
// inside goes through entire.
bool write(const std::string& path, const std::string& text, unsigned mode, std::string* why) {
    return writeFileWhole(path, text.data(), text.size(), mode, why);
}

// Gives the permission bits together with the set-id and sticky ones; a path that stat cannot
// examine gives 0, which matches no mode expected here.
unsigned modeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(AtomicWrite, ReplacesTheFileWithExactlyTheBytesAndMode) {
    TempFolder tmp;
    writeFile(tmp / "f", "an older and longer text");
    // With this mask a file created with 0640 would end up as 0600, so a mode only passed at
    // creation fails the test. The old mask goes back before an assertion can leave the test.
    const mode_t old = umask(077);
    std::string why;
    // The explicit length of 9 keeps the null byte and what follows; built from the bare literal,
    // the string would end after "new".
    const bool written = write(tmp / "f", std::string("new\0bytes", 9), 0640, &why);
    umask(old);
    ASSERT_TRUE(written) << why;
    EXPECT_EQ(fileText(tmp / "f"), std::string("new\0bytes", 9));
    EXPECT_EQ(modeOf(tmp / "f"), 0640u) << "the umask does not apply";
    EXPECT_EQ(listFolder(tmp.path()), std::vector<std::string>{"f"});
}

TEST(AtomicWrite, ALinkIsReplacedNotWrittenThrough) {
    TempFolder tmp;
    writeFile(tmp / "target", "kept");
    ASSERT_EQ(symlink((tmp / "target").c_str(), (tmp / "link").c_str()), 0);
    std::string why;
    ASSERT_TRUE(write(tmp / "link", "new", 0600, &why)) << why;
    EXPECT_EQ(fileText(tmp / "target"), "kept");
    EXPECT_EQ(fileText(tmp / "link"), "new");
    struct stat st;
    // lstat looks at the entry itself; stat would follow a link that was still there and report a
    // regular file either way.
    ASSERT_EQ(lstat((tmp / "link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST(AtomicWrite, FailureLeavesWhatWasThereAndNoTemporary) {
    TempFolder tmp;
    std::string why;
    EXPECT_FALSE(write(tmp / "missing/f", "x", 0600, &why));
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the system's own reason open.
    EXPECT_EQ(why.rfind("cannot create a file in " + (tmp / "missing") + ": ", 0), 0u) << why;
    EXPECT_FALSE(present(tmp / "missing"));

    // A folder where the file should be: the rename fails and the folder stays.
    ASSERT_EQ(mkdir((tmp / "taken").c_str(), 0700), 0);
    writeFile(tmp / "taken/inside", "kept");
    EXPECT_FALSE(write(tmp / "taken", "x", 0600, &why));
    EXPECT_NE(why.find("cannot rename"), std::string::npos) << why;
    EXPECT_EQ(fileText(tmp / "taken/inside"), "kept");
    EXPECT_EQ(listFolder(tmp.path()), std::vector<std::string>{"taken"});
}

}  // namespace
