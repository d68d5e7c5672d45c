/*
 * Runs listPictures on real folders built under /tmp and checks which names come back, in what
 * order, and what happens with unreadable files and very long paths. TempFolder creates the
 * entries of a test and deletes them when the test ends. Where order is not the point, results
 * pass through sorted before they are compared. Two tests may fork, since dropping the user or
 * redirecting stderr would otherwise last for the rest of the test program; the child answers by
 * its exit status.
 */
#include "files/pictures.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh folder under /tmp that every user may enter, removed with its contents.
class TempFolder {
public:
    TempFolder() {
        char name[] = "/tmp/enclose-pics-XXXXXX";
        path = mkdtemp(name);
        // mkdtemp gives the folder mode 0700; unless it is widened, the child running as nobody
        // could not enter it.
        chmod(path.c_str(), 0755);
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string file(const std::string& name, mode_t mode = 0644) const {
        const std::string full = path + "/" + name;
        std::ofstream(full) << "not really a picture";
        chmod(full.c_str(), mode);
        return full;
    }
    void folder(const std::string& name) const { fs::create_directory(path + "/" + name); }
    void fifo(const std::string& name) const { mkfifo((path + "/" + name).c_str(), 0644); }

    std::string path;
};

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

struct FolderCase {
    const char* name;
    std::vector<const char*> files;
    std::vector<const char*> folders;
    std::vector<const char*> fifos;
    std::vector<std::string> expected;  // sorted
};
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

// The last extension decides and needs its dot, so "a.png.txt", "png" and "apng" all stay out.
// Folders and pipes are left out even when their names would fit.
const FolderCase kFolderCases[] = {
    {"png_and_bmp", {"sky.png", "sea.bmp"}, {}, {}, {"sea.bmp", "sky.png"}},
    {"only_jpeg", {"a.jpg", "b.jpeg"}, {}, {}, {}},
    {"empty", {}, {}, {}, {}},
    {"folder_with_picture_name", {"real.pcx"}, {"fake.png", "fake.lbm"}, {}, {"real.pcx"}},
    {"hidden_file", {".secret.png", "shown.tga"}, {}, {}, {"shown.tga"}},
    {"other_names", {"a.gif", "png", "a.png.txt", "apng"}, {}, {}, {}},
    {"fifo_is_no_file", {"b.bmp"}, {}, {"pipe.png"}, {"b.bmp"}},
};

class ListPicturesTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ListPicturesTest, FindsRegularFilesOfTheFiveTypes) {
    const FolderCase& c = GetParam();
    TempFolder dir;
    for (const char* f : c.files) dir.file(f);
    for (const char* f : c.folders) dir.folder(f);
    for (const char* f : c.fifos) dir.fifo(f);
    EXPECT_EQ(sorted(listPictures(dir.path)), c.expected);
}

// GoogleTest takes only letters, digits and underscores here, and each name once, which limits
// what FolderCase::name may hold.
INSTANTIATE_TEST_SUITE_P(Folders, ListPicturesTest, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListPictures, TypesComeInTheirFixedOrder) {
    TempFolder dir;
    // Created in the reverse of the expected order, so a listing in order of creation would fail.
    // The result is compared unsorted for the same reason.
    for (const char* f : {"e.lbm", "d.pcx", "c.bmp", "b.tga", "a.png"}) dir.file(f);
    const std::vector<std::string> expected = {"a.png", "b.tga", "c.bmp", "d.pcx", "e.lbm"};
    EXPECT_EQ(listPictures(dir.path), expected);
}

// Pictures installed read-only must be found by a player who cannot write them,
// while a file the player cannot read is skipped. Run as root, where every file is
// writable and readable, the check drops to the unprivileged user in a child.
TEST(ListPictures, ReadOnlyFilesAreFoundByAnUnprivilegedUser) {
    TempFolder dir;
    dir.file("one.png", 0444);
    dir.file("two.bmp", 0444);
    dir.file("locked.tga", 0000);
    const std::vector<std::string> expected = {"one.png", "two.bmp"};

    if (geteuid() != 0) {
        EXPECT_EQ(sorted(listPictures(dir.path)), expected);
        return;
    }
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once setuid has given up root, the process may no longer change
        // its group.
        if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(2);
        // If nobody could still write the file, finding it would prove nothing about read-only
        // pictures, so that gets its own exit status.
        if (access((dir.path + "/one.png").c_str(), W_OK) == 0) _exit(3);
        _exit(sorted(listPictures(dir.path)) == expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong files found, 2: could not drop to nobody, "
                                         "3: nobody can still write the files";
}

}  // namespace

namespace {

// A folder in base whose path has at least bytes bytes, made of nested folders.
std::string nestedFolder(const std::string& base, std::size_t bytes) {
    std::string path = base;
    // Each level adds 202 bytes, or 203 once i has two digits, and each name stays under the usual
    // limit of 255. From the 24 bytes of a TempFolder path, asking for 600 stops after three
    // levels at 630, and asking for 4000 stops at 4074.
    for (int i = 0; path.size() < bytes; ++i) path += "/" + std::to_string(i) + std::string(200, 'n');
    fs::create_directories(path);
    return path;
}

}  // namespace

// Folders of any length the system takes are listed whole; one it cannot take at all
// says so once, in one line, and holds no picture.
TEST(ListPictures, FoldersOfAnyLengthTheSystemTakes) {
    TempFolder dir;
    for (const std::size_t bytes : {600, 1100, 4000}) {
        SCOPED_TRACE(bytes);
        const std::string folder = nestedFolder(dir.path, bytes);
        std::ofstream(folder + "/sky.png") << "not really a picture";
        std::ofstream(folder + "/sea.bmp") << "not really a picture";
        EXPECT_EQ(sorted(listPictures(folder)), (std::vector<std::string>{"sea.bmp", "sky.png"}));
    }

    // 4074 bytes plus 201 more make 4275, past Linux's path limit of 4096, so this folder is only
    // named and never created.
    const std::string tooLong = nestedFolder(dir.path, 4000) + "/" + std::string(200, 'x');
    const std::string said = dir.path + "/said.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!std::freopen(said.c_str(), "w", stderr)) _exit(2);
        // Asked twice in one process, because the complaint has to appear once however often the
        // same folder is listed.
        const bool none = listPictures(tooLong).empty() && listPictures(tooLong).empty();
        _exit(none ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(said);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("enclose: cannot list /tmp/enclose-pics-"), std::string::npos) << text;
    EXPECT_NE(text.find(": File name too long\n"), std::string::npos) << text;
}
