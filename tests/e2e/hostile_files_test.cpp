// Whatever lies under the name of a file the game reads (its font, pictures, the
// player's own pictures, pointers, sounds, settings, the score file), it reaches its
// menu within 3 s and a level, keeps under 150 MB, and answers SIGTERM within 2 s with
// its two lines and exit 0.
#include "crafted_files.h"
#include "harness/files.h"
#include "harness/game_test.h"
#include "screens.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds kMenuWithinMs{3000};
constexpr std::chrono::milliseconds kExitWithinMs{2000};
constexpr long kMostResidentKb = 150 * 1024;
constexpr off_t kHugeBytes = off_t{1} << 30;
// Who the game runs as when the tests are root, for whom no file is unreadable.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Where the files of a run lie once the harness has made its folders.
struct Place {
    std::string work;  // the working folder, the data's folder in the source tree
    std::string home;
    std::string installedData;  // the data's folder of an installed game, or ""
};

// A file kind: its paths in a run, and what the game makes of it.
struct Kind {
    const char* name;
    std::function<std::vector<std::string>(const Place&)> paths;
    // Pictures chosen for a level: all others but one good picture are left out.
    bool picture = false;
    // Run as an installed game, which alone reads the player's own pictures.
    bool installed = false;
    // The game draws with the library's own font instead.
    bool builtInFont = false;
    // The whole of stderr for a hostility, by its name, when it is known; else each line
    // merely has the game's name.
    std::function<std::string(const std::string& hostility)> stderrText = nullptr;
};

using Make = std::function<bool(const std::string& path)>;

struct Hostility {
    const char* name;
    Make make;
    // Made from the file that lies there (a good picture, for pictures).
    bool onTheFile = false;
    bool unreadable = false;
};

bool fifo(const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }
bool folder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }
bool zeroLink(const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; }
// What was there (or nothing) followed by a hole up to 1 GiB: a header that may read
// as valid over far too much data.
bool huge(const std::string& path) {
    if (!fs::exists(path) && !writeFile(path, "")) return false;
    return truncate(path.c_str(), kHugeBytes) == 0;
}
bool unreadable(const std::string& path) {
    if (!fs::exists(path) && !writeFile(path, "sound = off\n")) return false;
    return chmod(path.c_str(), 0) == 0;
}
Make bytes(std::string (*content)()) {
    return [content](const std::string& path) { return writeFile(path, content()); };
}
// A valid 16-bit mono WAV header over 1.6 GB of samples, most of them a hole.
bool hugeWav(const std::string& path) {
    const unsigned dataBytes = 1600u << 20;
    const std::string fmt = "fmt " + le32(16) + le16(1) + le16(1) + le32(22050) + le32(44100) +
                            le16(2) + le16(16);
    return writeFile(path, "RIFF" + le32(dataBytes + 36) + "WAVE" + fmt + "data" + le32(dataBytes)) &&
           truncate(path.c_str(), off_t{dataBytes} + 44) == 0;
}

// Pictures under several names, so that a level start most likely meets them before
// the one good picture kept.
std::vector<std::string> picturesIn(const std::string& folder, const char* extension) {
    std::vector<std::string> paths;
    for (int i = 0; i < 8; ++i) paths.push_back(folder + "/" + std::to_string(i) + extension);
    return paths;
}

const Kind kFont{"Font",
                 [](const Place& p) { return std::vector<std::string>{p.work + "/pics/fonts.dat"}; },
                 false, false, true};
const Kind kPictures{"Pictures", [](const Place& p) { return picturesIn(p.work + "/pics", ".png"); },
                     true};
const Kind kOwnPictures{"OwnPictures",
                        [](const Place& p) {
                            return picturesIn(p.home + "/.local/share/enclose/pics", ".png");
                        },
                        true, true};
const Kind kPointers{"Pointers", [](const Place& p) {
                         return std::vector<std::string>{p.work + "/mice/vert.bmp",
                                                         p.work + "/mice/hori.bmp"};
                     }};
const Kind kSound{"Sound",
                  [](const Place& p) { return std::vector<std::string>{p.work + "/sounds/grow.wav"}; },
                  false, false, false, [](const std::string& hostility) {
                      const std::string why = hostility == "Huge"         ? "larger than 1048576 bytes"
                                              : hostility == "Unreadable" ? "Permission denied"
                                                                          : "not a plain file";
                      return "enclose: cannot load ./sounds/grow.wav (" + why +
                             "), those effects stay silent\n";
                  }};
const Kind kSettings{"Settings", [](const Place& p) {
                         return std::vector<std::string>{p.home + "/.config/enclose/settings"};
                     }};
// The sound choice of earlier versions, read when there is no settings file.
const Kind kOldSoundSetting{"OldSoundSetting", [](const Place& p) {
                                return std::vector<std::string>{p.home + "/.config/enclose/sound"};
                            }};
const Kind kScoreFile{"ScoreFile", [](const Place& p) {
                          return std::vector<std::string>{p.work + "/score.kvd"};
                      }};

// The same pictures under another four-letter extension.
Kind withExtension(Kind kind, const char* extension) {
    const auto paths = kind.paths;
    kind.paths = [paths, extension](const Place& p) {
        std::vector<std::string> renamed = paths(p);
        for (std::string& path : renamed) path.replace(path.size() - 4, 4, extension);
        return renamed;
    };
    return kind;
}

struct HostileCase {
    std::string name;
    Kind kind;
    Hostility hostility;
};
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

std::vector<HostileCase> allCases() {
    const Hostility everyKind[] = {
        {"Fifo", fifo},         {"Huge", huge, true},   {"ZeroLink", zeroLink},
        {"Folder", folder},     {"Unreadable", unreadable, true, true}};
    std::vector<HostileCase> cases;
    for (const Kind& kind : {kFont, kPictures, kOwnPictures, kPointers, kSound, kSettings,
                             kOldSoundSetting, kScoreFile})
        for (const Hostility& h : everyKind) {
            Hostility used = h;
            // A sound's header says how long it is: one that says 1.6 GB, with all of it there.
            if (std::string(kind.name) == kSound.name && std::string(used.name) == "Huge") {
                used.make = hugeWav;
                used.onTheFile = false;
            }
            cases.push_back({std::string(kind.name) + h.name, kind, used});
        }
    // The pictures that broke the library's loaders: the check now refuses the LBM, the
    // TGA still passes it and crashes the loading child. From the long fuzzer runs, a BMP
    // that makes the loader write past its rows, and an LBM it decodes for seconds: all
    // eight of them tried before the good picture still start a level well within the
    // wait, each cut off at the load bound.
    for (const Kind& kind : {kPictures, kOwnPictures}) {
        cases.push_back({std::string(kind.name) + "SmashingTheStack", withExtension(kind, ".lbm"),
                         {"SmashingTheStack", bytes(lbmWithLongColourMap)}});
        cases.push_back({std::string(kind.name) + "CorruptingTheHeap", withExtension(kind, ".tga"),
                         {"CorruptingTheHeap", bytes(tgaRunPastItsRow)}});
        cases.push_back({std::string(kind.name) + "WritingPastTheRows", withExtension(kind, ".bmp"),
                         {"WritingPastTheRows", bytes(bmpRunsPastItsRows)}});
        cases.push_back({std::string(kind.name) + "TakingSeconds", withExtension(kind, ".lbm"),
                         {"TakingSeconds", bytes(lbmWithNoPlanes)}});
    }
    return cases;
}

// Every picture of a folder but one PNG is left out.
bool onlyOneGoodPicture(const std::string& pics) {
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(pics)) {
        if (entry.path().extension() == ".dat") continue;
        if (kept || entry.path().extension() != ".png") fs::remove(entry.path());
        kept = kept || entry.path().extension() == ".png";
    }
    return kept;
}

// A folder in base whose path has at least bytes bytes, made of nested folders of
// long names.
std::string longFolderIn(const std::string& base, std::size_t bytes) {
    std::string path = base;
    for (int i = 0; path.size() < bytes; ++i) path += "/" + std::to_string(i) + std::string(200, 'd');
    fs::create_directories(path);
    return path;
}

// A copy of the game laid out as installed, its data beside it: only such a game reads
// the player's own pictures.
class InstalledGame {
public:
    // Installed under a prefix of at least prefixBytes bytes, folders in folders.
    explicit InstalledGame(std::size_t prefixBytes = 0) : root(longFolderIn(top.path(), prefixBytes)) {
        for (fs::path at = root; at.string().size() >= top.path().size(); at = at.parent_path())
            fs::permissions(at, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    }
    std::string binary() const { return root + "/" ENCLOSE_INSTALL_BINDIR "/enclose"; }
    std::string data() const { return root + "/" ENCLOSE_INSTALL_DATADIR; }

    // The game's binary and the staged data of workDir copied into place.
    bool lay(const std::string& workDir) const {
        std::error_code ec;
        fs::create_directories(fs::path(binary()).parent_path(), ec);
        if (!ec) fs::copy_file(ENCLOSE_GAME_BINARY, binary(), ec);
        fs::create_directories(data(), ec);
        for (const char* sub : {"pics", "mice", "sounds"})
            if (!ec) fs::copy(workDir + "/" + sub, data() + "/" + sub, fs::copy_options::recursive, ec);
        return !ec;
    }

private:
    TempFolder top;
    std::string root;
};

// Each line on stderr starts with the game's name, and none says the same twice.
std::string stderrFault(const std::string& text) {
    std::istringstream lines(text);
    std::set<std::string> seen;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("enclose: ", 0) != 0) return "a line without the game's name: " + line;
        if (!seen.insert(line).second) return "a line said twice: " + line;
    }
    return "";
}

class HostileFileTest : public GameTest, public ::testing::WithParamInterface<HostileCase> {
protected:
    InstalledGame installed;
};

TEST_P(HostileFileTest, MenuLevelMemoryAndSigtermAsEver) {
    const HostileCase& c = GetParam();
    GameOptions options;
    // Root reads files of mode 000: the game then runs as a user who cannot.
    if (c.hostility.unreadable && geteuid() == 0) options.runAs = {{kNobody, kNoGroup}};
    if (c.kind.installed) options.binary = installed.binary();
    options.prepare = [&](const std::string& workDir) {
        const Place place{workDir, game().homeDir(), c.kind.installed ? installed.data() : ""};
        const std::vector<std::string> paths = c.kind.paths(place);
        if (c.kind.installed) {
            if (!installed.lay(workDir) || !onlyOneGoodPicture(place.installedData + "/pics"))
                return false;
        } else if (c.kind.picture && !onlyOneGoodPicture(workDir + "/pics")) {
            return false;
        }
        std::error_code ec;
        fs::create_directories(fs::path(paths.front()).parent_path(), ec);
        for (const std::string& path : paths) {
            if (!c.hostility.onTheFile)
                fs::remove(path, ec);
            else if (c.kind.picture)
                fs::copy_file(ENCLOSE_DATA_DIR "/pics/aurora.png", path,
                              fs::copy_options::overwrite_existing, ec);
            if (ec || !c.hostility.make(path)) return false;
        }
        return true;
    };
    ASSERT_TRUE(launch(options));
    const auto started = std::chrono::steady_clock::now();
    const auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            kMenuWithinMs - (std::chrono::steady_clock::now() - started));
    };
    ASSERT_TRUE(game().waitForWindow(left())) << "no window within 3 s";
    // A font the game refused gives way to the library's own, which a path with
    // nothing there gives here too.
    const GameFont font(c.kind.builtInFont ? game().workDir() + "/no such font"
                                           : game().workDir() + "/pics/fonts.dat");
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) { return showsMenu(image, font); },
                              std::max(left(), std::chrono::milliseconds(0))))
        << "no menu within 3 s";
    ASSERT_TRUE(clickMenuButton(game(), font, MenuButton::NewGame));
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return showsStatus(image, font, {3, 0, 0, 1, -1});
    })) << "no level";

    const std::optional<long> peakKb = game().peakResidentKb();
    ASSERT_TRUE(peakKb.has_value());
    EXPECT_LT(*peakKb, kMostResidentKb);

    ASSERT_TRUE(game().signalGame(SIGTERM));
    EXPECT_EQ(game().waitForExit(kExitWithinMs).describe(), "exit code 0");
    const std::string out = game().stdoutText();
    EXPECT_EQ(out.rfind("Loading data\n", 0), 0u) << out;
    const std::string last = "Exiting normally\n";
    EXPECT_TRUE(out.size() >= last.size() && out.compare(out.size() - last.size(), last.size(), last) == 0)
        << out;
    EXPECT_EQ(stderrFault(game().stderrText()), "") << game().stderrText();
    if (c.kind.stderrText) {
        EXPECT_EQ(game().stderrText(), c.kind.stderrText(c.hostility.name));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return info.param.name;
                         });

}  // namespace

namespace {

constexpr int kCrashingPictures = 1000;
// Every level waits this long before its first frame, however it found its picture.
constexpr std::chrono::milliseconds kLevelStartDelayMs{600};
constexpr std::chrono::milliseconds kLevelStartWithinMs{2000};

class ManyBrokenPicturesTest : public GameTest {};

// However many pictures crash the loader, a level starts within 2 s: on the plain
// background when none loaded, with one line that says so.
TEST_F(ManyBrokenPicturesTest, AThousandCrashingPicturesStartALevelWithinTwoSeconds) {
    GameOptions options;
    options.prepare = [](const std::string& workDir) {
        for (const auto& entry : fs::directory_iterator(workDir + "/pics"))
            if (entry.path().extension() != ".dat") fs::remove(entry.path());
        const std::string crashing = bmpRunsPastItsRows();
        for (int i = 0; i < kCrashingPictures; ++i)
            if (!writeFile(workDir + "/pics/" + std::to_string(i) + ".bmp", crashing)) return false;
        return true;
    };
    ASSERT_TRUE(launch(options));
    ASSERT_TRUE(game().waitForWindow());
    const GameFont font(game().workDir() + "/pics/fonts.dat");
    ASSERT_TRUE(clickMenuButton(game(), font, MenuButton::NewGame));
    const auto clicked = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return showsStatus(image, font, {3, 0, 0, 1, -1});
    })) << "no level";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - clicked);
    EXPECT_LE(took, kLevelStartDelayMs + kLevelStartWithinMs);

    EXPECT_EQ(game().stderrText(),
              "enclose: no picture loaded within 1.2 s: level 1 is played on a plain background\n");
    const std::string out = game().stdoutText();
    const long refusals = std::count(out.begin(), out.end(), '\n') - 1;
    EXPECT_LT(refusals, kCrashingPictures) << "each picture tried gives its line, and not all are";
}

}  // namespace

namespace {

// Far past the 512 bytes the game's own path buffers once held.
constexpr std::size_t kLongPathBytes = 1500;

class LongDataPathTest : public GameTest {
protected:
    InstalledGame installed{kLongPathBytes};
    TempFolder dataBase;
};

// A game installed under a long path, with the player's data under another: its font
// draws the menu, and the player's own picture, the only one there is, makes the level.
// Every folder name is within the system's bounds; only the paths are long.
TEST_F(LongDataPathTest, OwnPicturesUnderALongDataPathMakeTheLevel) {
    const std::string dataHome = longFolderIn(dataBase.path(), kLongPathBytes);
    GameOptions options;
    options.binary = installed.binary();
    options.dataHome = dataHome;
    options.prepare = [&](const std::string& workDir) {
        if (!installed.lay(workDir)) return false;
        for (const auto& entry : fs::directory_iterator(installed.data() + "/pics"))
            if (entry.path().extension() != ".dat") fs::remove(entry.path());
        std::error_code ec;
        fs::create_directories(dataHome + "/enclose/pics", ec);
        fs::copy_file(ENCLOSE_DATA_DIR "/pics/aurora.png", dataHome + "/enclose/pics/mine.png", ec);
        return !ec;
    };
    ASSERT_TRUE(launch(options));
    ASSERT_TRUE(game().waitForWindow());
    const GameFont font(installed.data() + "/pics/fonts.dat");
    ASSERT_TRUE(clickMenuButton(game(), font, MenuButton::NewGame)) << "no menu in the game's font";
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return showsStatus(image, font, {3, 0, 0, 1, -1});
    })) << "no level";
    EXPECT_EQ(game().stderrText(), "");
}

}  // namespace
