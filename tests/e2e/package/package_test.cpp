// The Debian packages as a player meets them. Installed with apt, the game starts from
// its desktop entry as a user who is not root, in an unrelated empty folder, with a
// fresh home and no XDG variables: it finds its data, keeps its scores in the player's
// data folder and nowhere else, and purging the packages leaves nothing behind.
// Unpacked anywhere, the game finds its data beside itself and takes the player's own
// pictures.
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
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

constexpr int kCellPx = 12;
constexpr int kInteriorLeftPx = 30 + kCellPx, kInteriorTopPx = 30 + kCellPx;
constexpr const char* kDataDir = "/usr/share/games/enclose";
// A player's PATH on Debian, /usr/games among it.
constexpr const char* kPlayerPath = "PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games";
constexpr const char* kNoSoundLine =
    "enclose: no sound device found; playing without sound (M has no effect)\n";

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

// The paths that lines of `dpkg-query -L` name, the root aside.
std::vector<std::string> listedPaths(const std::string& listing) {
    std::vector<std::string> paths;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("/", 0) == 0 && line != "/.") paths.push_back(line);
    return paths;
}

// The words of the desktop entry's Exec key.
std::vector<std::string> execWords(const std::string& entry) {
    const auto at = entry.find("\nExec=");
    if (at == std::string::npos) return {};
    std::istringstream line(entry.substr(at + 6, entry.find('\n', at + 6) - at - 6));
    std::vector<std::string> words;
    for (std::string word; line >> word;) words.push_back(word);
    return words;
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
        home_ = root_ + "/home";
        fs::create_directory(home_);
        ASSERT_EQ(chown(home_.c_str(), player_.first, player_.second), 0);
        ASSERT_EQ(chmod(home_.c_str(), 0700), 0);
    }
    void TearDown() override {
        GameTest::TearDown();
        removeRoot();
    }
    void removeRoot() {
        std::error_code ignored;
        if (!root_.empty()) fs::remove_all(root_, ignored);
    }

    struct Outcome {
        std::string exit;  // as ExitStatus::describe() says it
        std::string out, err;
        std::string output() const { return out + err; }
    };
    // A command run to its end as root, with a plain PATH.
    Outcome run(const std::vector<std::string>& argv,
                std::chrono::seconds timeout = 60s) {
        ChildProcess child;
        SpawnOptions options;
        options.argv = argv;
        options.env = {"PATH=/usr/sbin:/usr/bin:/sbin:/bin", "DEBIAN_FRONTEND=noninteractive"};
        options.stdoutPath = root_ + "/command.out";
        options.stderrPath = root_ + "/command.err";
        std::string error;
        if (!child.start(options, &error)) return {"not started", "", error};
        const std::string exit = child.waitForExit(timeout).describe();
        return {exit, fileText(options.stdoutPath), fileText(options.stderrPath)};
    }

    // The game as the player starts it: from an empty working folder of its own, as
    // nobody with only PATH and HOME set. Waits for the menu, read with the data's font.
    bool launchAsPlayer(const std::vector<std::string>& command, const std::string& path,
                        const std::string& dataDir) {
        GameOptions options;
        options.binary = command.at(0);
        options.args.assign(command.begin() + 1, command.end());
        options.stageData = false;
        options.environment = std::vector<std::string>{path, "HOME=" + home_};
        options.runAs = player_;
        if (!launch(options) || !game().waitForWindow()) return false;
        font_ = std::make_unique<GameFont>(dataDir + "/pics/fonts.dat");
        return waitForMenu(game(), font());
    }

    std::string playerDir() const { return home_ + "/.local/share/enclose"; }
    const GameFont& font() { return *font_; }

    std::pair<uid_t, gid_t> player_;
    std::string root_, home_;
    std::unique_ptr<GameFont> font_;
};

// The packages installed on this machine by apt for the test, and purged after it.
class InstalledPackageTest : public PackageTest {
protected:
    void SetUp() override {
        PackageTest::SetUp();
        if (HasFatalFailure()) return;
        if (installed())
            GTEST_SKIP() << "enclose is already installed here: purge it to run this test";
    }
    void TearDown() override {
        GameTest::TearDown();
        if (installedHere_ && installed()) purge();
        removeRoot();
    }
    Outcome install() {
        installedHere_ = true;
        return run({"apt-get", "install", "-y", "--no-install-recommends", "-o",
                    "DPkg::Lock::Timeout=120", ENCLOSE_GAME_PACKAGE, ENCLOSE_DATA_PACKAGE},
                   300s);
    }
    Outcome purge() {
        return run({"apt-get", "purge", "-y", "-o", "DPkg::Lock::Timeout=120", "enclose",
                    "enclose-data"}, 300s);
    }
    // Whether dpkg has files of either package on the machine, configuration files of
    // a removed one included: the second letter of its status is then not "n".
    bool installed() {
        const Outcome query = run({"dpkg-query", "-W", "-f=${db:Status-Abbrev}\\n",
                                   "enclose", "enclose-data"});
        std::istringstream lines(query.out);
        for (std::string line; std::getline(lines, line);)
            if (line.size() >= 2 && line[1] != 'n') return true;
        return false;
    }

    bool installedHere_ = false;
};

TEST_F(InstalledPackageTest, StartsFromItsDesktopEntryAndPurgesToNothing) {
    const Outcome installing = install();
    ASSERT_EQ(installing.exit, "exit code 0") << installing.output();
    const Outcome listing = run({"dpkg-query", "-L", "enclose", "enclose-data"});
    ASSERT_EQ(listing.exit, "exit code 0") << listing.output();
    const std::vector<std::string> paths = listedPaths(listing.out);
    const auto treeBefore = snapshot(kDataDir);

    const std::string entry =
        fileText(std::string("/usr/share/applications/") + ENCLOSE_APP_ID + ".desktop");
    const std::vector<std::string> command = execWords(entry);
    ASSERT_FALSE(command.empty()) << "no Exec in the desktop entry:\n" << entry;
    ASSERT_TRUE(launchAsPlayer(command, kPlayerPath, kDataDir));

    // The window's class is the one the launcher groups it by.
    const std::string props = windowIdentity(game().display(), game().window(), game().rootDir());
    EXPECT_NE(entry.find("\nStartupWMClass=" ENCLOSE_WINDOW_CLASS "\n"), std::string::npos) << entry;
    EXPECT_NE(props.find("WM_CLASS(STRING) = \"enclose\", \"" ENCLOSE_WINDOW_CLASS "\""),
              std::string::npos)
        << props;

    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return showsStatus(image, font(), {3, 0, 0, 1, -1});
    })) << "no level after New Game";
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
    EXPECT_TRUE(errors.empty() || errors == kNoSoundLine) << errors;

    const std::string scores = playerDir() + "/score.kvd";
    std::error_code ec;
    EXPECT_EQ(fs::file_size(scores, ec), 2600u) << scores;
    for (const std::string folder : {"/.local", "/.local/share", "/.local/share/enclose"}) {
        struct stat info {};
        ASSERT_EQ(stat((home_ + folder).c_str(), &info), 0) << folder;
        EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
        EXPECT_EQ(info.st_uid, player_.first) << folder;
    }
    // The game behind the score entered is kept beside the table, for the player alone.
    const std::string replays = playerDir() + "/replays";
    struct stat replayInfo {};
    ASSERT_EQ(stat(replays.c_str(), &replayInfo), 0) << replays;
    EXPECT_EQ(replayInfo.st_mode & 07777, 0700u);
    EXPECT_EQ(std::distance(fs::directory_iterator(replays, ec), fs::directory_iterator()), 1)
        << "not one kept game in " << replays;
    EXPECT_EQ(snapshot(home_).size(), 6u)
        << "more than the three folders, the score file and the kept game in its folder";
    EXPECT_TRUE(fs::is_empty(game().workDir())) << "the game wrote into its working folder";
    EXPECT_EQ(snapshot(kDataDir), treeBefore) << "the game changed its installed files";

    const Outcome purging = purge();
    ASSERT_EQ(purging.exit, "exit code 0") << purging.output();
    EXPECT_FALSE(installed()) << "dpkg still knows the packages";
    // Every file is gone, and every folder left belongs to another package.
    std::vector<std::string> folders{"dpkg-query", "-S"};
    for (const std::string& path : paths) {
        if (fs::is_directory(path))
            folders.push_back(path);
        else
            EXPECT_FALSE(fs::exists(path)) << path << " is left after the purge";
    }
    const Outcome owners = run(folders);
    EXPECT_EQ(owners.exit, "exit code 0") << "folders of no package are left:\n" << owners.output();
}

// The packages unpacked into a folder of the test's, as `dpkg-deb -x` leaves them.
class UnpackedPackageTest : public PackageTest {
protected:
    void SetUp() override {
        PackageTest::SetUp();
        if (HasFatalFailure()) return;
        tree_ = root_ + "/unpacked";
        for (const char* package : {ENCLOSE_GAME_PACKAGE, ENCLOSE_DATA_PACKAGE}) {
            const Outcome unpack = run({"dpkg-deb", "-x", package, tree_});
            ASSERT_EQ(unpack.exit, "exit code 0") << package << ":\n" << unpack.output();
        }
    }
    std::string dataDir() const { return tree_ + kDataDir; }

    std::string tree_;
};

TEST_F(UnpackedPackageTest, ALevelShowsThePlayersOwnPicture) {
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

    ASSERT_TRUE(launchAsPlayer({tree_ + "/usr/games/enclose"}, "PATH=/usr/bin:/bin", dataDir()));
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return showsStatus(image, font(), {3, 0, 0, 1, -1}) && showsFieldOf(image, 20, 15);
    })) << "no level of the player's 20 by 15 cell picture";
}

}  // namespace
