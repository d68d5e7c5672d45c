/*
 * Checks where the game looks for its data, scores and pictures, and how the player's folders are
 * made. findPaths gets the binary's path and the two environment values as arguments, so each case
 * can lay out its own tree under a temporary folder without changing the process's environment.
 * Data found beside the binary switches to the installed layout with a folder for the player;
 * otherwise everything is relative to the current folder.
 */
#include "files/paths.h"
#include "files/wholefile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scores/file_helpers.h"

namespace fs = std::filesystem;

namespace {

// Taken from the folder that holds the binary: usr/games and this path lead to
// usr/share/games/enclose.
constexpr const char* kDataFromBinary = "../share/games/enclose";

// Where a case's game lies: unpacked under the temporary folder with its data, without
// it, or with a plain file where the data folder should be.
enum class Tree { Installed, NoData, DataIsAFile, NoBinary };

struct PathsCase {
    const char* name;
    Tree tree;
    const char* home;         // null: unset
    const char* xdgDataHome;  // null: unset
    // Expected, with "@" standing for the temporary folder.
    std::string dataDir;
    std::string userDir;
    std::string scoreFile;
    std::vector<std::string> pictureFolders;
};
// The test library finds this by its name and the argument's type. Without it a failing case would
// be printed as raw bytes.
void PrintTo(const PathsCase& c, std::ostream* out) { *out << c.name; }

// The first three rows have no data folder, so home and the XDG value have no effect. With data
// installed, an XDG value that is unset, empty or relative gives way to .local/share under home.
// An absolute one is used, and its closing slash is not doubled: "/x/data/" becomes
// "/x/data/enclose". Picture folders come in order, the game's own before the player's.
const PathsCase kPathsCases[] = {
    {"source_tree", Tree::NoData, "/home/p", "/x/data", ".", "", "score.kvd", {"./pics"}},
    {"no_binary_path", Tree::NoBinary, "/home/p", nullptr, ".", "", "score.kvd", {"./pics"}},
    {"data_folder_is_a_file", Tree::DataIsAFile, "/home/p", nullptr, ".", "", "score.kvd",
     {"./pics"}},
    {"installed_default_data_home", Tree::Installed, "/home/p", nullptr,
     "@/usr/share/games/enclose", "/home/p/.local/share/enclose",
     "/home/p/.local/share/enclose/score.kvd",
     {"@/usr/share/games/enclose/pics", "/home/p/.local/share/enclose/pics"}},
    {"installed_empty_xdg", Tree::Installed, "/home/p", "", "@/usr/share/games/enclose",
     "/home/p/.local/share/enclose", "/home/p/.local/share/enclose/score.kvd",
     {"@/usr/share/games/enclose/pics", "/home/p/.local/share/enclose/pics"}},
    {"installed_relative_xdg_ignored", Tree::Installed, "/home/p", "my/data",
     "@/usr/share/games/enclose", "/home/p/.local/share/enclose",
     "/home/p/.local/share/enclose/score.kvd",
     {"@/usr/share/games/enclose/pics", "/home/p/.local/share/enclose/pics"}},
    {"installed_absolute_xdg", Tree::Installed, "/home/p", "/x/data/",
     "@/usr/share/games/enclose", "/x/data/enclose", "/x/data/enclose/score.kvd",
     {"@/usr/share/games/enclose/pics", "/x/data/enclose/pics"}},
};

// Only a leading "@" is replaced; a path such as "." or "/x/data/enclose" comes back as it is.
std::string expand(const std::string& text, const std::string& root) {
    return !text.empty() && text[0] == '@' ? root + text.substr(1) : text;
}

class FindPathsTest : public ::testing::TestWithParam<PathsCase> {};

TEST_P(FindPathsTest, DataBesideTheBinaryAndThePlayersFolder) {
    const PathsCase& c = GetParam();
    TempFolder root;
    fs::create_directories(root / "usr/games");
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // findPaths runs.
    std::ofstream(root / "usr/games/enclose") << "binary";
    if (c.tree == Tree::Installed) fs::create_directories(root / "usr/share/games/enclose/pics");
    if (c.tree == Tree::DataIsAFile) {
        fs::create_directories(root / "usr/share/games");
        // Something does exist at the data path here, so a check for mere existence would wrongly
        // take the game for installed.
        std::ofstream(root / "usr/share/games/enclose") << "not a folder";
    }
    const std::string exe = c.tree == Tree::NoBinary ? "" : root / "usr/games/enclose";

    const GamePaths paths = findPaths(exe, kDataFromBinary, c.home, c.xdgDataHome);
    EXPECT_EQ(paths.dataDir, expand(c.dataDir, root.path()));
    EXPECT_EQ(paths.userDir, c.userDir);
    EXPECT_EQ(paths.scoreFile(), c.scoreFile);
    std::vector<std::string> folders;
    for (const std::string& f : c.pictureFolders) folders.push_back(expand(f, root.path()));
    EXPECT_EQ(paths.pictureFolders(), folders);
    // The expected value is joined with a plain slash, so without an installation it is
    // "./pics/fonts.dat".
    EXPECT_EQ(paths.dataFile("pics/fonts.dat"), expand(c.dataDir, root.path()) + "/pics/fonts.dat");
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Trees, FindPathsTest, ::testing::ValuesIn(kPathsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Run from the build folder, the tests' own binary has no data installed beside it.
TEST(GamePaths, TheBuildsBinaryUsesTheCurrentFolder) {
    EXPECT_EQ(gamePaths().dataDir, ".");
    EXPECT_EQ(gamePaths().scoreFile(), "score.kvd");
    EXPECT_EQ(scoreFileMade(), "score.kvd");
}

// Gives the permission bits without the file type. If stat fails, the zeroed struct gives 0, which
// matches neither mode expected below.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(MakePrivateFolders, MakesEveryMissingFolderForTheOwnerOnly) {
    TempFolder root;
    // Set to something other than 0700, so that a change to a folder that was there already would
    // show.
    chmod(root.path().c_str(), 0755);
    ASSERT_TRUE(makePrivateFolders(root / "home/.local/share/enclose"));
    // Every level is looked at, because the folders made on the way must be as private as the last
    // one.
    for (const char* folder : {"home", "home/.local", "home/.local/share", "home/.local/share/enclose"})
        EXPECT_EQ(modeOf(root / folder), 0700u) << folder;
    EXPECT_EQ(modeOf(root.path()), 0755u) << "a folder that was there keeps its mode";
    EXPECT_TRUE(makePrivateFolders(root / "home/.local/share/enclose")) << "made already";
}

TEST(MakePrivateFolders, FailsWhereAFileIsInTheWay) {
    TempFolder root;
    std::ofstream(root / "plain") << "a file";
    // A plain file fails both as the folder itself and as a parent on the way to it, and an empty
    // path names no folder to make.
    EXPECT_FALSE(makePrivateFolders(root / "plain"));
    EXPECT_FALSE(makePrivateFolders(root / "plain/enclose"));
    EXPECT_FALSE(makePrivateFolders(""));
}

}  // namespace
