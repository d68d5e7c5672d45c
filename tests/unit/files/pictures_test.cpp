#include "files/pictures.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

INSTANTIATE_TEST_SUITE_P(Folders, ListPicturesTest, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListPictures, TypesComeInTheirFixedOrder) {
    TempFolder dir;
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
        if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(2);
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
