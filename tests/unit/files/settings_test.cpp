#include "shell/soundsetting.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "scores/file_helpers.h"

namespace fs = std::filesystem;

namespace {
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}
}  // namespace

TEST(SoundSetting, PathFromTheConfigFolderOrHome) {
    struct Case {
        const char* name;
        const char* xdg;
        const char* home;
        std::string path;
    };
    const Case cases[] = {
        {"xdg wins", "/x/cfg", "/home/ann", "/x/cfg/enclose/sound"},
        {"relative xdg ignored", "cfg", "/home/ann", "/home/ann/.config/enclose/sound"},
        {"empty xdg ignored", "", "/home/ann", "/home/ann/.config/enclose/sound"},
        {"no xdg", nullptr, "/home/ann", "/home/ann/.config/enclose/sound"},
        {"relative home", nullptr, "ann", ""},
        {"nothing", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(soundSettingPath(c.xdg, c.home), c.path) << c.name;
}

TEST(SoundSetting, ChoiceSurvivesARoundTripInPrivateFolders) {
    TempFolder tmp;
    const std::string path = tmp / "home/.config/enclose/sound";
    EXPECT_FALSE(readSoundOff(path)) << "no file: sound on";
    ASSERT_TRUE(writeSoundOff(path, true));
    EXPECT_TRUE(readSoundOff(path));
    EXPECT_EQ(contents(path), "sound=off\n");
    ASSERT_TRUE(writeSoundOff(path, false));
    EXPECT_FALSE(readSoundOff(path));
    EXPECT_EQ(contents(path), "sound=on\n");
    for (const char* folder : {"home", "home/.config", "home/.config/enclose"})
        EXPECT_EQ(modeOf(tmp / folder), 0700u) << folder;
    EXPECT_EQ(fs::directory_iterator(tmp / "home/.config/enclose")->path().filename(), "sound")
        << "no temporary file left beside it";
}

TEST(SoundSetting, OnlyTheExactOffLineMutes) {
    TempFolder tmp;
    for (const char* text : {"sound=on\n", "", "garbage", "sound=off extra\n", "Sound=off\n"}) {
        std::ofstream(tmp / "sound") << text;
        EXPECT_FALSE(readSoundOff(tmp / "sound")) << text;
    }
    std::ofstream(tmp / "sound") << "sound=off";
    EXPECT_TRUE(readSoundOff(tmp / "sound")) << "a missing last newline is fine";
}

TEST(SoundSetting, FailedWriteLeavesWhatWasThere) {
    TempFolder tmp;
    // A folder where the file should be: the rename fails, the folder stays, no temporary.
    fs::create_directories(tmp / "taken/sound");
    EXPECT_FALSE(writeSoundOff(tmp / "taken/sound", true));
    EXPECT_TRUE(fs::is_directory(tmp / "taken/sound"));
    EXPECT_FALSE(fs::exists(tmp / "taken/sound.new"));
    // A file where a folder should be.
    std::ofstream(tmp / "plain") << "x";
    EXPECT_FALSE(writeSoundOff(tmp / "plain/enclose/sound", true));
    EXPECT_EQ(contents(tmp / "plain"), "x");
    EXPECT_FALSE(writeSoundOff("", true));
}
