// Whatever lies under the name of a sound or a picture the game reads, it reaches its
// menu and a level, and answers SIGTERM with its two lines.
#include "crafted_files.h"
#include "harness/files.h"
#include "harness/game_test.h"
#include "screens.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds kExitTimeoutMs{10000};

using Make = std::function<bool(const std::string& path)>;

bool fifo(const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }
bool folder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }
bool zeroLink(const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; }
bool bytes(const std::string& path, const std::string& content) { return writeFile(path, content); }

// A valid 16-bit mono WAV header over 1.6 GB of samples, most of them a hole.
bool hugeWav(const std::string& path) {
    const unsigned dataBytes = 1600u << 20;
    const std::string fmt = "fmt " + le32(16) + le16(1) + le16(1) + le32(22050) + le32(44100) +
                            le16(2) + le16(16);
    return writeFile(path, "RIFF" + le32(dataBytes + 36) + "WAVE" + fmt + "data" + le32(dataBytes)) &&
           truncate(path.c_str(), off_t{dataBytes} + 44) == 0;
}

struct HostileCase {
    const char* name;
    const char* file;  // under the working folder
    Make make;
    bool picture;  // else a sound: its effect stays silent, said on stderr
};
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// Pictures: every picture but one is left out and the hostile file comes in under
// several names, so that a level start most likely meets it before the good one.
bool onlyOneGoodPicture(const std::string& workDir) {
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(workDir + "/pics")) {
        if (entry.path().extension() == ".dat") continue;
        if (kept || entry.path().extension() != ".png") fs::remove(entry.path());
        kept = kept || entry.path().extension() == ".png";
    }
    return kept;
}

class HostileFileTest : public GameTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileFileTest, MenuLevelAndSigtermAsEver) {
    const HostileCase& c = GetParam();
    GameOptions options;
    options.prepare = [&c](const std::string& workDir) {
        if (!c.picture) {
            fs::remove(workDir + "/" + c.file);
            return c.make(workDir + "/" + c.file);
        }
        if (!onlyOneGoodPicture(workDir)) return false;
        for (int i = 0; i < 8; ++i)
            if (!c.make(workDir + "/pics/" + std::to_string(i) + c.file)) return false;
        return true;
    };
    ASSERT_TRUE(launch(options));
    ASSERT_TRUE(game().waitForWindow());
    const GameFont font(game().workDir() + "/pics/fonts.dat");
    ASSERT_TRUE(waitForMenu(game(), font));
    ASSERT_TRUE(clickMenuButton(game(), font, MenuButton::NewGame));
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return showsStatus(image, font, {3, 0, 0, 1, -1});
    })) << "no level";

    ASSERT_TRUE(game().signalGame(SIGTERM));
    EXPECT_EQ(game().waitForExit(kExitTimeoutMs).describe(), "exit code 0");
    const std::string out = game().stdoutText();
    EXPECT_EQ(out.rfind("Loading data\n", 0), 0u) << out;
    const std::string last = "Exiting normally\n";
    EXPECT_TRUE(out.size() >= last.size() && out.compare(out.size() - last.size(), last.size(), last) == 0)
        << out;
    if (!c.picture) {
        EXPECT_EQ(game().stderrText(),
                  std::string("enclose: cannot load ./") + c.file + ", those effects stay silent\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFileTest,
    ::testing::Values(
        HostileCase{"SoundFifo", "sounds/grow.wav", fifo, false},
        HostileCase{"SoundHuge", "sounds/grow.wav", hugeWav, false},
        HostileCase{"SoundZeroLink", "sounds/grow.wav", zeroLink, false},
        HostileCase{"SoundFolder", "sounds/grow.wav", folder, false},
        HostileCase{"PictureFifo", ".png", fifo, true},
        HostileCase{"PictureZeroLink", ".png", zeroLink, true},
        HostileCase{"PictureFolder", ".png", folder, true},
        HostileCase{"PictureSmashingTheStack", ".lbm",
                    [](const std::string& p) { return bytes(p, lbmWithLongColourMap()); }, true},
        HostileCase{"PictureCorruptingTheHeap", ".tga",
                    [](const std::string& p) { return bytes(p, tgaRunPastItsRow()); }, true}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace
