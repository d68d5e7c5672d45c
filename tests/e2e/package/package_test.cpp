// The Debian package as a player meets it: unpacked anywhere, started from an
// unrelated empty folder by a user who is not root, with a fresh home and no XDG
// variables. The game finds its data beside itself, keeps its scores in the player's
// data folder and nowhere else, and takes the player's own pictures.
#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/game_test.h"
#include "screens.h"
#include "xprop.h"

#include <X11/keysym.h>
#include <allegro.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kCellPx = 12;
constexpr int kInteriorLeftPx = 30 + kCellPx, kInteriorTopPx = 30 + kCellPx;

// Every file and folder under root with its size and modification time, to see that
// nothing was added, removed or changed.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat info {};
        lstat(entry.path().c_str(), &info);
        std::ostringstream what;
        what << std::oct << info.st_mode << " " << std::dec << info.st_size << " "
             << info.st_mtim.tv_sec << "." << info.st_mtim.tv_nsec;
        entries[fs::relative(entry.path(), root).string()] = what.str();
    }
    return entries;
}

// The colour of an unfilled cell, as the game paints it, in the game's 16-bit colours.
Rgb tileColor(int col, int row) {
    return {static_cast<std::uint8_t>(col % 50 - row % 20 + 128),
            static_cast<std::uint8_t>(row % 50 + 128),
            static_cast<std::uint8_t>((row + col) % 50 + 128)};
}

// Whether the image shows a field of exactly cols by rows unfilled cells: most cells
// inside (balls and the pointer cover a few) show their tile colour, none beyond the
// border ring does.
bool showsFieldOf(const Image& image, int cols, int rows) {
    int inside = 0, beyond = 0;
    for (int row = 1; row <= 30; ++row)
        for (int col = 1; col <= 48; ++col) {
            const int x = kInteriorLeftPx + (col - 1) * kCellPx + kCellPx / 2;
            const int y = kInteriorTopPx + (row - 1) * kCellPx + kCellPx / 2;
            if (x >= image.width || y >= image.height - 30) continue;
            const bool tile = nearColor(image.at(x, y), tileColor(col, row));
            if (col <= cols && row <= rows) inside += tile;
            if (col > cols + 1 || row > rows + 1) beyond += tile;
        }
    return inside >= cols * rows * 3 / 4 && beyond == 0;
}

class PackageTest : public GameTest {
protected:
    void SetUp() override {
        const passwd* nobody = getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        player_ = {nobody->pw_uid, nobody->pw_gid};
        char pattern[] = "/tmp/enclose-package-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
        tree_ = root_ + "/unpacked";
        home_ = root_ + "/home";
        ASSERT_TRUE(unpack()) << "dpkg-deb -x " ENCLOSE_PACKAGE_FILE " failed";
        fs::create_directory(home_);
        ASSERT_EQ(chown(home_.c_str(), player_.first, player_.second), 0);
        ASSERT_EQ(chmod(home_.c_str(), 0700), 0);
    }
    void TearDown() override {
        GameTest::TearDown();
        std::error_code ignored;
        if (!root_.empty()) fs::remove_all(root_, ignored);
    }

    bool unpack() {
        ChildProcess dpkg;
        SpawnOptions options;
        options.argv = {"dpkg-deb", "-x", ENCLOSE_PACKAGE_FILE, tree_};
        options.env = {"PATH=/usr/bin:/bin"};
        std::string error;
        return dpkg.start(options, &error) &&
               dpkg.waitForExit(std::chrono::seconds(60)).describe() == "exit code 0";
    }

    // The unpacked game, from an empty working folder of its own, as nobody with
    // only PATH and HOME set.
    bool launchUnpacked() {
        GameOptions options;
        options.binary = tree_ + "/usr/games/enclose";
        options.stageData = false;
        options.environment = std::vector<std::string>{"PATH=/usr/bin:/bin", "HOME=" + home_};
        options.runAs = player_;
        if (!launch(options) || !game().waitForWindow()) return false;
        font_ = std::make_unique<GameFont>(dataDir() + "/pics/fonts.dat");
        return waitForMenu(game(), font());
    }

    std::string dataDir() const { return tree_ + "/usr/share/games/enclose"; }
    std::string playerDir() const { return home_ + "/.local/share/enclose"; }
    const GameFont& font() { return *font_; }

    bool levelShows() {
        return waitForScreen(game(), [&](const Image& image) {
            return showsStatus(image, font(), {3, 0, 0, 1, -1});
        });
    }

    std::pair<uid_t, gid_t> player_;
    std::string root_, tree_, home_;
    std::unique_ptr<GameFont> font_;
};

TEST_F(PackageTest, PlaysFromAnyFolderAndKeepsScoresInThePlayersFolder) {
    const auto treeBefore = snapshot(tree_);
    ASSERT_TRUE(launchUnpacked());

    // The window's class is the one the launcher groups it by.
    const std::string entry = fileText(
        tree_ + "/usr/share/applications/" + ENCLOSE_APP_ID + ".desktop");
    const std::string props = windowIdentity(game().display(), game().window(), game().rootDir());
    EXPECT_NE(entry.find("\nStartupWMClass=" ENCLOSE_WINDOW_CLASS "\n"), std::string::npos) << entry;
    EXPECT_NE(props.find("WM_CLASS(STRING) = \"enclose\", \"" ENCLOSE_WINDOW_CLASS "\""),
              std::string::npos)
        << props;

    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    ASSERT_TRUE(levelShows()) << "no level after New Game";
    ASSERT_TRUE(game().pressKey(XK_Escape));
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return showsNameEntry(image, font(), 0, "");
    })) << "no name entry after Escape";
    ASSERT_TRUE(game().pressKey(XK_Return));
    ASSERT_TRUE(waitForMenu(game(), font()));
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::Quit));
    EXPECT_EQ(game().waitForExit().describe(), "exit code 0");
    // A machine with no sound card gets the one line that says so, and nothing else.
    const std::string errors = game().stderrText();
    EXPECT_TRUE(errors.empty() || (errors.rfind("enclose: no sound device", 0) == 0 &&
                                   errors.find('\n') == errors.size() - 1))
        << errors;

    const std::string scores = playerDir() + "/score.kvd";
    std::error_code ec;
    EXPECT_EQ(fs::file_size(scores, ec), 2600u) << scores;
    for (const std::string folder : {"/.local", "/.local/share", "/.local/share/enclose"}) {
        struct stat info {};
        ASSERT_EQ(stat((home_ + folder).c_str(), &info), 0) << folder;
        EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
        EXPECT_EQ(info.st_uid, player_.first) << folder;
    }
    EXPECT_EQ(snapshot(home_).size(), 4u) << "more than the three folders and the score file";
    EXPECT_TRUE(fs::is_empty(game().workDir())) << "the game wrote into its working folder";
    EXPECT_EQ(snapshot(tree_), treeBefore) << "the game changed its installed files";
}

TEST_F(PackageTest, ALevelShowsThePlayersOwnPicture) {
    for (const auto& entry : fs::directory_iterator(dataDir() + "/pics"))
        if (entry.path().extension() != ".dat") fs::remove(entry.path());
    // 20 by 15 cells: a field no picture of the game's has.
    const std::string pics = playerDir() + "/pics";
    fs::create_directories(pics);
    BITMAP* picture = create_bitmap_ex(24, 20 * kCellPx, 15 * kCellPx);
    ASSERT_NE(picture, nullptr);
    clear_to_color(picture, makecol24(30, 160, 90));
    ASSERT_EQ(save_bitmap((pics + "/mine.bmp").c_str(), picture, nullptr), 0);
    destroy_bitmap(picture);
    for (const auto& entry : fs::recursive_directory_iterator(home_))
        ASSERT_EQ(chown(entry.path().c_str(), player_.first, player_.second), 0);

    ASSERT_TRUE(launchUnpacked());
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return showsStatus(image, font(), {3, 0, 0, 1, -1}) && showsFieldOf(image, 20, 15);
    })) << "no level of the player's 20 by 15 cell picture";
}

}  // namespace
