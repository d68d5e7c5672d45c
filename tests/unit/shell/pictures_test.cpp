/*
 * Checks which files listPictures accepts and how getPicture chooses among them at random. Each
 * test fills fresh folders with files that hold plain text, so names, file kinds and permissions
 * decide the result, not picture data. Tests that count random draws seed std::rand, note the
 * numbers that follow, seed it again and compare after the call. GetPictureTest also changes the
 * working folder of the whole process and puts it back after each test.
 */
#include "shell/pictures.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh folder under /tmp that every user may enter, removed with its contents.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the unique name over the six X characters, so it needs an array it may
        // change and not a string constant.
        char name[] = "/tmp/enclose-pics-XXXXXX";
        path = mkdtemp(name);
        // mkdtemp makes the folder for its owner alone; without this the child that runs as nobody
        // could not enter it.
        chmod(path.c_str(), 0755);
    }
    ~TempFolder() { fs::remove_all(path); }
    // Returns the full path, so a test can compare it with what getPicture gives. The stream is
    // closed at the end of its statement, before chmod may take the write permission away, and
    // chmod sets the mode regardless of the umask.
    std::string file(const std::string& name, mode_t mode = 0644) const {
        const std::string full = path + "/" + name;
        std::ofstream(full) << "not really a picture";
        chmod(full.c_str(), mode);
        return full;
    }
    void folder(const std::string& name) const { fs::create_directory(path + "/" + name); }
    // A plain open for reading would wait here for a writer, so a listing has to tell a pipe from
    // a file without one.
    void fifo(const std::string& name) const { mkfifo((path + "/" + name).c_str(), 0644); }

    std::string path;
};

// A folder's entries come in no promised order, so names are sorted before they are compared with
// a sorted list.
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

// In other_names, "png" and "apng" lack the dot and "a.png.txt" has the picture ending in the
// middle, so none of them counts.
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
    // Made in the reverse of the expected order, so a listing in order of creation would fail.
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

    // An ordinary user is already bound by the file modes, so the check can run in this process.
    if (geteuid() != 0) {
        EXPECT_EQ(sorted(listPictures(dir.path)), expected);
        return;
    }
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // Dropping root cannot be undone, so a child does it and the parent keeps the rights it needs
    // for later tests.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on every path, so it neither runs the destructor that would
    // delete the folder under the parent nor goes on with the remaining tests.
    if (child == 0) {
        // The group must change first, because after setuid the process no longer has the right to
        // change it.
        if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(2);
        // If nobody could write the file, finding it would say nothing about read-only pictures,
        // so this ends with a code of its own.
        if (access((dir.path + "/one.png").c_str(), W_OK) == 0) _exit(3);
        _exit(sorted(listPictures(dir.path)) == expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code below has a meaning only if the child exited and was not killed by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong files found, 2: could not drop to nobody, "
                                         "3: nobody can still write the files";
}

// getPicture looks in "./pics" of the working folder.
class GetPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = fs::current_path();
        fs::create_directory(dir.path + "/pics");
        fs::current_path(dir.path);
    }
    // Runs before the member dir is destroyed, so the process has left the folder by the time it
    // is deleted.
    void TearDown() override { fs::current_path(previous); }
    void picture(const std::string& name) { dir.file("pics/" + name); }

    TempFolder dir;
    fs::path previous;
};

TEST_F(GetPictureTest, EmptyFolderGivesEmptyTextWithoutDrawing) {
    picture("photo.jpg");
    std::srand(5);
    // The first number after seed 5. If getPicture drew one itself, the last line would see the
    // second number instead.
    const int next = std::rand();
    std::srand(5);
    EXPECT_STREQ(getPicture(), "");
    EXPECT_EQ(std::rand(), next);
}

TEST_F(GetPictureTest, BothPicturesComeBackAboutEquallyOften) {
    picture("a.png");
    picture("b.bmp");
    // The fixed seed makes the counts repeatable. Of 400 choices about 200 should fall on each
    // picture, so a bound of 150 leaves room for chance.
    std::srand(1);
    int a = 0, b = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string path = getPicture();
        if (path == "./pics/a.png") ++a;
        else if (path == "./pics/b.bmp") ++b;
        else ADD_FAILURE() << "unexpected path " << path;
    }
    EXPECT_GT(a, 150);
    EXPECT_GT(b, 150);
}

TEST_F(GetPictureTest, DrawsOneNumberAndReusesItsBuffer) {
    picture("a.png");
    picture("b.png");
    std::srand(9);
    std::rand();
    // With one number drawn by getPicture, the next std::rand after the same seed must be this
    // second one.
    const int second = std::rand();
    std::srand(9);
    const char* first = getPicture();
    EXPECT_EQ(std::rand(), second);
    // Copied before the next call, which may write another path into the same buffer.
    const std::string firstText = first;
    // Compares the two pointers, not the texts: both calls must return the same buffer.
    EXPECT_EQ(getPicture(), first);
    EXPECT_EQ(firstText.rfind("./pics/", 0), 0u);
}

// An installed game chooses among its own pictures and the player's, all alike; a
// player's folder that is missing or holds no picture changes nothing.
TEST(GetPictureFromFolders, EveryPictureOfEveryFolderIsChosen) {
    struct Case {
        const char* name;
        std::vector<const char*> game, player;
        bool playerFolderMade;
    };
    const Case cases[] = {
        {"both", {"a.png", "b.pcx"}, {"mine.bmp"}, true},
        {"player_only", {}, {"mine.tga", "also.lbm"}, true},
        {"player_folder_missing", {"a.png"}, {}, false},
        {"player_holds_no_picture", {"a.png"}, {"photo.jpg", ".hidden.png"}, true},
    };
    for (const Case& c : cases) {
        TempFolder game, player;
        std::set<std::string> expected;
        for (const char* f : c.game) expected.insert(game.file(f));
        for (const char* f : c.player) {
            const std::string path = player.file(f);
            // Hidden names and .jpg files are made but not expected, so player_holds_no_picture
            // expects only the game's a.png.
            if (f[0] != '.' && std::string(f).find(".jpg") == std::string::npos) expected.insert(path);
        }
        const std::string playerFolder = c.playerFolderMade ? player.path : player.path + "/none";
        std::srand(3);
        std::set<std::string> seen;
        // With at most three pictures in a case, 200 draws make it practically certain that each
        // one turns up.
        for (int i = 0; i < 200; ++i) seen.insert(getPicture({game.path, playerFolder}));
        EXPECT_EQ(seen, expected) << c.name;
    }
}

TEST(GetPictureFromFolders, NoPictureAnywhereGivesEmptyText) {
    TempFolder game, player;
    game.file("photo.jpg");
    EXPECT_STREQ(getPicture({game.path, player.path}), "");
    EXPECT_STREQ(getPicture({}), "");
}

}  // namespace
