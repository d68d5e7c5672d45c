/*
 * Checks where the settings live, how their text is parsed, and how they are saved and loaded
 * again. The parsing tests work on strings in memory, while the others let SettingsFile or
 * readSoundOff meet real files, pipes and folders inside a TempFolder. Loading is not purely a
 * read: an old "sound" file found beside the settings is turned into a settings file and removed.
 * Tests that count complaints capture stderr around the calls.
 */
#include "files/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scores/file_helpers.h"

namespace fs = std::filesystem;

namespace {
// Binary mode keeps every byte as it is. A file that cannot be opened reads as an empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

mode_t modeOf(const std::string& path) {
    // Zeroed first, so that a path stat cannot find gives mode 0 and fails the comparison with
    // 0700.
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}
}  // namespace

TEST(Settings, FolderFromTheConfigFolderOrHome) {
    struct Case {
        const char* name;
        const char* xdg;
        const char* home;
        std::string folder;
    };
    // Null stands for an unset variable. Only an absolute path counts, for either variable; with
    // neither usable the folder is empty, which save takes as nothing to keep.
    const Case cases[] = {
        {"xdg wins", "/x/cfg", "/home/ann", "/x/cfg/enclose"},
        {"relative xdg ignored", "cfg", "/home/ann", "/home/ann/.config/enclose"},
        {"empty xdg ignored", "", "/home/ann", "/home/ann/.config/enclose"},
        {"no xdg", nullptr, "/home/ann", "/home/ann/.config/enclose"},
        {"relative home", nullptr, "ann", ""},
        {"nothing", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(configFolder(c.xdg, c.home), c.folder) << c.name;
}

TEST(Settings, ChoicesSurviveARoundTripInPrivateFolders) {
    TempFolder tmp;
    SettingsFile file(tmp / "home/.config/enclose");
    EXPECT_EQ(file.load(), Settings()) << "no file: the defaults";
    Settings chosen;
    chosen.soundOff = true;
    chosen.scale = 3;
    chosen.fullScreen = true;
    ASSERT_TRUE(file.save(chosen));
    EXPECT_EQ(file.load(), chosen);
    // The lines come in a fixed order, and a scale of 0 means none was chosen, so the defaults
    // saved below have no scale line.
    EXPECT_EQ(contents(file.path()), "sound = off\nscale = 3\nfullscreen = yes\n");
    ASSERT_TRUE(file.save(Settings()));
    EXPECT_EQ(contents(file.path()), "sound = on\nfullscreen = no\n") << "no scale chosen";
    for (const char* folder : {"home", "home/.config", "home/.config/enclose"})
        EXPECT_EQ(modeOf(tmp / folder), 0700u) << folder;
    EXPECT_EQ(fs::directory_iterator(tmp / "home/.config/enclose")->path().filename(), "settings")
        << "no temporary file left beside it";
}

TEST(Settings, LinesThatSayNothingKnownAreLeftAside) {
    struct Case {
        std::string text;
        Settings settings;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"sound=off\n", {true, 0, false}, {}},
        {"  scale =  2  \n# a comment\n\nfullscreen = yes", {false, 2, true}, {}},
        {"scale = 0\nscale = 17\nscale = x\nscale = 4", {false, 4, false},
         {"line 1: scale = 0", "line 2: scale = 17", "line 3: scale = x"}},
        {"volume = 3\nsound\nsound = maybe\nSound = off\n", {},
         {"line 1: volume = 3", "line 2: sound", "line 3: sound = maybe", "line 4: Sound = off"}},
        {std::string("sound = off\n\x01\xff\n", 15), {true, 0, false}, {"line 2: ??"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> faults;
        EXPECT_EQ(parseSettings(c.text, &faults), c.settings) << c.text;
        EXPECT_EQ(faults, c.faults) << c.text;
    }
}

// Editors that save UTF-8 may put a byte order mark first: it is no part of the first
// line. Only the file's start is read so; anywhere else those bytes stay a fault.
TEST(Settings, AByteOrderMarkAtTheStartIsIgnored) {
    // Kept as a string of its own: written straight before "fullscreen", the escape \xBF would
    // take in the "f" as another hex digit. In the last case each of its three bytes shows as one
    // "?".
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        std::string text;
        Settings settings;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {bom + "sound = off\nscale = 3\n", {true, 3, false}, {}},
        {bom + "fullscreen = yes", {false, 0, true}, {}},
        {bom + "# kept by hand\nsound = off\n", {true, 0, false}, {}},
        {bom, {}, {}},
        {"sound = off\n" + bom + "scale = 2\n", {true, 0, false}, {"line 2: ???scale = 2"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> faults;
        EXPECT_EQ(parseSettings(c.text, &faults), c.settings) << c.text;
        EXPECT_EQ(faults, c.faults) << c.text;
    }
}

// Whatever lies where the file should be, the game starts with the defaults after at
// most one line, and never waits on it.
TEST(Settings, DamagedOrStrangeFilesGiveTheDefaultsAndOneLine) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;  // given the file's path
        int lines;
    };
    // Opening a pipe that has no writer would normally block, and /dev/zero never ends, so an
    // ordinary read of the whole file would hang on these. The first literal is split because the
    // "E" would otherwise join the \x7f escape.
    const Case cases[] = {
        {"garbage", [](const std::string& p) { std::ofstream(p) << "\x7f" "ELF\x02\x01\n@@@\n"; }, 1},
        {"huge", [](const std::string& p) { std::ofstream(p) << std::string(1 << 20, 'a'); }, 1},
        {"named pipe", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, 1},
        {"folder", [](const std::string& p) { fs::create_directory(p); }, 1},
        {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, 1},
    };
    for (const Case& c : cases) {
        TempFolder tmp;
        SettingsFile file(tmp.path());
        c.make(file.path());
        // GoogleTest allows one capture of stderr at a time, so each case ends its own before the
        // next begins.
        testing::internal::CaptureStderr();
        EXPECT_EQ(file.load(), Settings()) << c.name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_LE(std::count(err.begin(), err.end(), '\n'), c.lines) << c.name << ": " << err;
    }
}

TEST(Settings, TheOldSoundFileIsCarriedOverOnce) {
    TempFolder tmp;
    std::ofstream(tmp / "sound") << "sound=off\n";
    SettingsFile file(tmp.path());
    EXPECT_TRUE(file.load().soundOff);
    EXPECT_FALSE(fs::exists(tmp / "sound")) << "carried over, then gone";
    EXPECT_EQ(contents(file.path()), "sound = off\nfullscreen = no\n");
    // The old file is gone by now, so this answer can only come from the new settings file.
    EXPECT_TRUE(file.load().soundOff);
}

TEST(Settings, AnOldSoundFileThatIsNoPlainFileIsLeftAlone) {
    TempFolder tmp;
    ASSERT_EQ(mkfifo((tmp / "sound").c_str(), 0600), 0);
    SettingsFile file(tmp.path());
    EXPECT_EQ(file.load(), Settings()) << "a pipe is neither read nor waited on";
    EXPECT_TRUE(fs::is_fifo(tmp / "sound"));
    EXPECT_FALSE(fs::exists(file.path()));
}

TEST(Settings, OnlyTheExactOffLineOfTheOldFileMutes) {
    TempFolder tmp;
    // Opening the stream empties the file, so each text replaces the one before. Unlike
    // parseSettings, this reader accepts nothing after "off" but a newline.
    for (const char* text : {"sound=on\n", "", "garbage", "sound=off extra\n", "Sound=off\n"}) {
        std::ofstream(tmp / "sound") << text;
        EXPECT_FALSE(readSoundOff(tmp / "sound")) << text;
    }
    std::ofstream(tmp / "sound") << "sound=off";
    EXPECT_TRUE(readSoundOff(tmp / "sound")) << "a missing last newline is fine";
}

TEST(Settings, FailedWriteLeavesWhatWasThere) {
    TempFolder tmp;
    // A folder where the file should be: the rename fails, the folder stays, no temporary.
    fs::create_directories(tmp / "taken/settings");
    // One capture spans both failing saves, which together may print at most one line.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SettingsFile(tmp / "taken").save(Settings()));
    EXPECT_TRUE(fs::is_directory(tmp / "taken/settings"));
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "taken"), fs::directory_iterator()), 1)
        << "no temporary left";
    // A file where a folder should be.
    std::ofstream(tmp / "plain") << "x";
    // No folder can be made beneath a plain file, not even by root, so this save fails whoever
    // runs the tests.
    EXPECT_FALSE(SettingsFile(tmp / "plain/enclose").save(Settings()));
    EXPECT_EQ(contents(tmp / "plain"), "x");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << "one line per cause: " << err;
    // An empty folder is what configFolder gives when neither variable is usable; saving then
    // reports success.
    EXPECT_TRUE(SettingsFile("").save(Settings())) << "nothing to keep: nothing fails";
}
