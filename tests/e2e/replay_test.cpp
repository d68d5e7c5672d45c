// Games kept and watched: a game played through the window by the screen-reading player
// and then watched from the menu shows the same banners and the same end, twice as
// fast when asked; the menu left alone plays by itself until any input, going on to
// the next game when one cannot be played; and records that cannot be played cost a
// line and nothing else.
#include "harness/files.h"
#include "harness/game_test.h"
#include "harness/wait.h"
#include "replay/record.h"
#include "replay/recordfile.h"
#include "replay/recordnames.h"
#include "score_file.h"
#include "screen_player.h"
#include "screens.h"

#include <X11/keysym.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kStartTime = "2026-01-01 00:00:00";
constexpr auto kLevelTimeout = 45s;
constexpr auto kScreenTimeout = 10s;
constexpr auto kExitTimeout = 10s;

class ReplayTest : public GameTest {
protected:
    void start(GameOptions options) {
        ASSERT_TRUE(launch(options));
        ASSERT_TRUE(game().waitForWindow());
        font_ = std::make_unique<GameFont>(game().workDir() + "/pics/fonts.dat");
        player_ = std::make_unique<ScreenPlayer>(game(), font());
    }
    const GameFont& font() { return *font_; }
    ScreenPlayer& player() { return *player_; }

    // Whether the caption of a watched game shows, whole, at the right end of the
    // bottom line (on black in a level's first frame, which has no background yet).
    bool showsCaption(const Image& image, const std::string& caption) {
        const int x = 640 - 2 - font().length(caption);
        const int y = 479 - font().height();
        return showsText(image, font(), x, y, caption, kWhite, kBackground) ||
               showsText(image, font(), x, y, caption, kWhite, Rgb{0, 0, 0});
    }
    bool waitForCaption(const std::string& caption, std::chrono::milliseconds timeout = kScreenTimeout) {
        return waitForScreen(game(), [&](const Image& image) { return showsCaption(image, caption); },
                             timeout);
    }
    // The next banner of the game that shows, and the capture it was read from.
    std::optional<Banner> nextBanner(Image* frame) {
        std::optional<Banner> banner;
        waitForScreen(game(), [&](const Image& image) {
            banner = readBanner(image, player().screenText());
            if (banner) *frame = image;
            return banner.has_value();
        }, kLevelTimeout);
        return banner;
    }
    std::unique_ptr<GameFont> font_;
    std::unique_ptr<ScreenPlayer> player_;
};

TEST_F(ReplayTest, AGamePlayedThenWatchedEndsTheSameAndFasterWhenAsked) {
    GameOptions options;
    options.startTime = kStartTime;
    start(options);
    ASSERT_TRUE(waitForMenu(game(), font()));
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));

    // Level 1 won, level 2 lost: the game to watch.
    const LevelPlay won = player().playLevel(1, WallPlayer::Aim::Fill, kLevelTimeout);
    ASSERT_EQ(won.end, LevelPlay::End::Banner);
    ASSERT_FALSE(won.banner.lost);
    const LevelPlay lost = player().playLevel(2, WallPlayer::Aim::Hit, kLevelTimeout);
    ASSERT_EQ(lost.end, LevelPlay::End::Banner);
    ASSERT_TRUE(lost.banner.lost);
    const std::optional<StatusLine> end = readStatus(lost.bannerFrame, player().screenText());
    ASSERT_TRUE(end);
    const int score = static_cast<int>(end->score);
    ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return showsNameEntry(image, font(), score, "");
    }, kScreenTimeout));
    ASSERT_TRUE(game().pressKey(XK_R));
    ASSERT_TRUE(game().pressKey(XK_Return));
    ASSERT_TRUE(waitForMenu(game(), font()));
    ASSERT_TRUE(waitFor([&] { return !fs::is_empty(game().workDir() + "/replays"); }, 5s))
        << "no record kept beside the table";

    // The default table's scores are 0, 5000, 20000, ... (i * i * 5000): the rank of the
    // new score, and the digit that watches it.
    int rank = 0;
    for (int i = 9; i >= 0; --i)
        if (i * i * 5000 > score) ++rank;
    const unsigned long digit = rank == 9 ? XK_0 : XK_1 + rank;
    const std::string caption = "Replay: R";

    std::vector<double> levelSeconds;
    for (const bool faster : {false, true}) {
        SCOPED_TRACE(faster ? "at twice the speed" : "at normal speed");
        ASSERT_TRUE(game().pressKey(digit));
        ASSERT_TRUE(waitForCaption(caption)) << "no caption while watching";
        const auto shown = Clock::now();
        if (faster) {
            ASSERT_TRUE(game().pressKey(XK_f));
            ASSERT_TRUE(waitForCaption(caption + " x2"));
        }
        Image frame;
        const std::optional<Banner> first = nextBanner(&frame);
        ASSERT_TRUE(first) << "the watched level 1 never ended";
        levelSeconds.push_back(std::chrono::duration<double>(Clock::now() - shown).count());
        EXPECT_FALSE(first->lost);
        EXPECT_EQ(first->filled, won.banner.filled) << "level 1's banner differs";
        // Level 2 shows, its banner still to come.
        ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
            const std::optional<StatusLine> status = readStatus(image, player().screenText());
            return status && status->level == 2 && !readBanner(image, player().screenText());
        }, kScreenTimeout)) << "the watched level 2 did not start";
        const std::optional<Banner> second = nextBanner(&frame);
        ASSERT_TRUE(second) << "the watched level 2 never ended";
        EXPECT_TRUE(second->lost);
        const std::optional<StatusLine> watchedEnd = readStatus(frame, player().screenText());
        ASSERT_TRUE(watchedEnd);
        EXPECT_EQ(watchedEnd->score, score);
        ASSERT_TRUE(waitForMenu(game(), font())) << "watching did not end in the menu";
    }
    // Only the level's own time is sped up, not the start and the frames around it.
    EXPECT_GT(levelSeconds[1], 0.3 * levelSeconds[0]);
    EXPECT_LT(levelSeconds[1], 0.7 * levelSeconds[0]);
    EXPECT_EQ(game().stderrText(), "") << "the replay did not play as recorded";
}

// The menu left alone plays the demo by itself, without sound; a key, a click on the
// New Game button or the close button ends it and does nothing else.
TEST_F(ReplayTest, TheMenuPlaysByItselfUntilAnyInput) {
    GameOptions options;
    options.idleSeconds = 2;
    start(options);
    const std::string caption = "Replay: Demo - press a key";
    const auto leftAlone = Clock::now();
    ASSERT_TRUE(waitForMenu(game(), font()));
    ASSERT_TRUE(waitForCaption(caption)) << "the menu did not play by itself";
    EXPECT_GE(Clock::now() - leftAlone, 2s);

    // M, which switches the sound everywhere else, only ends the show.
    ASSERT_TRUE(game().pressKey(XK_m));
    ASSERT_TRUE(waitForMenu(game(), font())) << "a key did not end the show";
    EXPECT_EQ(fileText(game().homeDir() + "/.config/enclose/settings").find("sound = off"),
              std::string::npos) << "the key that ended the show switched the sound off";
    ASSERT_TRUE(waitForCaption(caption)) << "the menu did not play by itself again";

    ASSERT_TRUE(game().clickAt(MenuLayout::kNewGameX + 10, MenuLayout::kNewGameY + 5));
    ASSERT_TRUE(waitForMenu(game(), font())) << "a click did not end the show";
    // The click only ended the show: no game starts (the next show may).
    EXPECT_FALSE(waitForScreen(game(), [&](const Image& image) {
        const std::optional<StatusLine> status = readStatus(image, player().screenText());
        return status && !showsCaption(image, caption);
    }, 3s)) << "the click that ended the show started a game";

    ASSERT_TRUE(waitForCaption(caption));
    ASSERT_TRUE(game().closeWindow());
    EXPECT_EQ(game().waitForExit(kExitTimeout).describe(), "exit code 0");
    EXPECT_EQ(game().stdoutText(), "Loading data\nExiting normally\n");
}

struct DamagedRecord {
    const char* name;
    // Makes the record at path; false when it cannot.
    std::function<bool(const std::string& path)> make;
};

std::string demoBytes() { return fileText(std::string(ENCLOSE_DATA_DIR) + "/demo/demo.replay"); }

const DamagedRecord kDamagedRecords[] = {
    {"cut short", [](const std::string& p) { return writeFile(p, demoBytes().substr(0, 40)); }},
    {"wrong magic",
     [](const std::string& p) {
         std::string bytes = demoBytes();
         bytes[1] = 'X';
         return writeFile(p, bytes);
     }},
    {"a byte changed",
     [](const std::string& p) {
         std::string bytes = demoBytes();
         bytes[bytes.size() / 2] ^= 0x40;
         return writeFile(p, bytes);
     }},
    {"empty", [](const std::string& p) { return writeFile(p, ""); }},
    {"a pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }},
    {"a folder", [](const std::string& p) { return fs::create_directory(p); }},
    {"missing", [](const std::string&) { return true; }},
};

class DamagedRecordTest : public ReplayTest, public ::testing::WithParamInterface<DamagedRecord> {};

TEST_P(DamagedRecordTest, OneLineThenTheMenu) {
    GameOptions options;
    options.prepare = [](const std::string& workDir) { return GetParam().make(workDir + "/bad.replay"); };
    options.args = {"--replay", "bad.replay"};
    start(options);
    ASSERT_TRUE(waitForMenu(game(), font())) << "no menu after the record was refused";
    const std::string said = game().stderrText();
    EXPECT_EQ(said.rfind("enclose: cannot play the replay bad.replay: ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    ASSERT_TRUE(game().closeWindow());
    EXPECT_EQ(game().waitForExit(kExitTimeout).describe(), "exit code 0");
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedRecordTest, ::testing::ValuesIn(kDamagedRecords),
                         [](const ::testing::TestParamInfo<DamagedRecord>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

// A record of one level on a picture of width by height, given up at its 25th tick,
// built byte by byte: the game's own writer refuses sizes no level can use. 40 bytes
// and the name.
std::string oneLevelRecord(const std::string& version, const std::string& name,
                           std::int32_t score, int width, int height) {
    std::string bytes(reinterpret_cast<const char*>(recordformat::kMagic), sizeof recordformat::kMagic);
    auto fixed = [&](std::uint64_t value, int count) {
        for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    auto text = [&](const std::string& t) {
        bytes += static_cast<char>(t.size());
        bytes += t;
    };
    fixed(recordformat::kVersion, 2);
    text(version);
    fixed(1, 8);  // the seed
    text(name);
    fixed(static_cast<std::uint32_t>(score), 4);
    bytes += '\1';  // the last level
    bytes += '\2';  // inputs
    bytes += std::string{'\0', '\7', '\1'};  // level 1 starts at tick 0
    fixed(static_cast<std::uint64_t>(width), 2);
    fixed(static_cast<std::uint64_t>(height), 2);
    bytes += std::string{'\31', '\6'};  // given up 25 ticks later
    fixed(recordformat::crc32(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), 4);
    return bytes;
}

struct WatchedRecord {
    const char* name;
    std::string version;
    int width, height;
    // The one line on stderr; "": the record plays, its caption shows.
    std::string line;
};

const WatchedRecord kWatchedRecords[] = {
    {"narrower_than_a_level", ENCLOSE_VERSION, 35, 400,
     "enclose: cannot play the replay edge.replay: picture size out of range\n"},
    {"lower_than_a_level", ENCLOSE_VERSION, 600, 35,
     "enclose: cannot play the replay edge.replay: picture size out of range\n"},
    {"narrowest_level", ENCLOSE_VERSION, 36, 400, ""},
    {"lowest_level", ENCLOSE_VERSION, 600, 36, ""},
    {"another_version", "9.9.9", 600, 400,
     "enclose: cannot play the replay edge.replay: made by version 9.9.9, this is " ENCLOSE_VERSION "\n"},
};

void PrintTo(const WatchedRecord& c, std::ostream* out) { *out << c.name; }

class WatchedRecordTest : public ReplayTest, public ::testing::WithParamInterface<WatchedRecord> {};

// A record the game cannot play ends the watch at once with one line, then the menu;
// one at the very edge of what a level can use plays.
TEST_P(WatchedRecordTest, PlaysOrEndsAtOnceWithOneLine) {
    const WatchedRecord& c = GetParam();
    GameOptions options;
    options.extraFiles = {{"edge.replay", oneLevelRecord(c.version, "Edge", 0, c.width, c.height)}};
    options.args = {"--replay", "edge.replay"};
    start(options);
    const auto shown = Clock::now();
    if (c.line.empty()) {
        ASSERT_TRUE(waitForCaption("Replay: Edge")) << "the record did not play";
    }
    ASSERT_TRUE(waitForMenu(game(), font())) << "no menu after the record";
    if (!c.line.empty()) {
        EXPECT_LT(Clock::now() - shown, 1s) << "the watch did not end at once";
    }
    EXPECT_EQ(game().stderrText(), c.line);
    ASSERT_TRUE(game().closeWindow());
    EXPECT_EQ(game().waitForExit(kExitTimeout).describe(), "exit code 0");
}

INSTANTIATE_TEST_SUITE_P(Records, WatchedRecordTest, ::testing::ValuesIn(kWatchedRecords),
                         [](const ::testing::TestParamInfo<WatchedRecord>& info) {
                             return std::string(info.param.name);
                         });

// The line about a record deep in folders names it by the start and end of its path,
// not by all 4,000 characters.
TEST_F(ReplayTest, ALongPathIsShortenedInTheLine) {
    std::string folder;
    for (int i = 0; i < 15; ++i) folder += (i ? "/" : "") + std::string(250, 'a' + i);
    const std::string path = folder + "/bad.replay";
    GameOptions options;
    options.prepare = [&](const std::string& workDir) {
        std::error_code ec;
        fs::create_directories(workDir + "/" + folder, ec);
        return !ec && writeFile(workDir + "/" + path, demoBytes().substr(0, 40));
    };
    options.args = {"--replay", path};
    start(options);
    ASSERT_TRUE(waitForMenu(game(), font()));
    const std::string said = game().stderrText();
    EXPECT_EQ(said.rfind("enclose: cannot play the replay aaaa", 0), 0u) << said;
    EXPECT_NE(said.find("/bad.replay: checksum mismatch"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_LT(said.size(), 250u) << said;
    ASSERT_TRUE(game().closeWindow());
    EXPECT_EQ(game().waitForExit(kExitTimeout).describe(), "exit code 0");
}

struct ShowCase {
    const char* name;
    // The kept games beside the table: name, score, the record's bytes (of the demo's
    // score when the score is below 0).
    std::vector<std::tuple<std::string, std::int32_t, std::string>> kept;
    // The caption of what the menu plays, and what it says on stderr first.
    std::string caption;
    std::string said;
};

// The demo renamed: a kept game that plays.
std::string demoNamed(const std::string& name, std::int32_t* score) {
    Record demo;
    std::string why;
    if (!readRecordFile(std::string(ENCLOSE_DATA_DIR) + "/demo/demo.replay", &demo, &why)) return "";
    demo.name = name;
    *score = demo.score;
    std::vector<unsigned char> bytes;
    if (!encodeRecord(demo, &bytes, &why)) return "";
    return std::string(bytes.begin(), bytes.end());
}

std::vector<ShowCase> showCases() {
    std::int32_t demoScore = 0;
    const std::string next = demoNamed("Next", &demoScore);
    const std::string other = oneLevelRecord("9.9.9", "Other", 900000, 600, 400);
    const std::string narrow = oneLevelRecord(ENCLOSE_VERSION, "Narrow", 800000, 35, 400);
    return {
        {"best_of_another_version_then_the_next", {{"Other", 900000, other}, {"Narrow", 800000, narrow},
                                                  {"Next", demoScore, next}},
         "Replay: Next - press a key",
         "enclose: cannot play the replay replays/" + recordFileName("Other", 900000, 0) +
             ": made by version 9.9.9, this is " ENCLOSE_VERSION "\n"},
        {"best_too_narrow_then_the_demo", {{"Narrow", 800000, narrow}}, "Replay: Demo - press a key",
         ""},
    };
}

void PrintTo(const ShowCase& c, std::ostream* out) { *out << c.name; }

class ShowTest : public ReplayTest, public ::testing::WithParamInterface<ShowCase> {};

// A kept game that cannot be played gives way to the next, and the last to the demo;
// the show answers SIGTERM at once.
TEST_P(ShowTest, AGameThatCannotBePlayedGivesWayToTheNext) {
    const ShowCase& c = GetParam();
    GameOptions options;
    options.idleSeconds = 1;
    std::vector<ScoreEntry> table(10 - c.kept.size(), ScoreEntry{"Yo mama", 0});
    for (const auto& [name, score, bytes] : c.kept) table.push_back({name, score});
    std::sort(table.begin(), table.end(),
              [](const ScoreEntry& a, const ScoreEntry& b) { return a.score < b.score; });
    options.extraFiles.push_back({"score.kvd", scoreFileBytes(table)});
    options.prepare = [&](const std::string& workDir) {
        if (!fs::create_directory(workDir + "/replays")) return false;
        for (const auto& [name, score, bytes] : c.kept)
            if (!writeFile(workDir + "/replays/" + recordFileName(name, score, 0), bytes)) return false;
        return true;
    };
    start(options);
    ASSERT_TRUE(waitForCaption(c.caption)) << "the menu did not play the next game by itself";
    EXPECT_EQ(game().stderrText(), c.said);
    ASSERT_TRUE(game().signalGame(SIGTERM));
    EXPECT_EQ(game().waitForExit(2s).describe(), "exit code 0");
}

INSTANTIATE_TEST_SUITE_P(Kept, ShowTest, ::testing::ValuesIn(showCases()),
                         [](const ::testing::TestParamInfo<ShowCase>& info) {
                             return std::string(info.param.name);
                         });

// A copy killed while writing a kept game leaves its temporary file: the next start
// removes it, and what only looks like one stays.
TEST_F(ReplayTest, TemporaryFilesOfKeptGamesAreRemovedAtStart) {
    const std::string left = "replays/" + recordFileName("Al", 50, 0) + ".tmpK1lLed";
    const std::string stranger = "replays/" + recordFileName("Al", 50, 0) + ".tmp-notes";
    GameOptions options;
    options.prepare = [&](const std::string& workDir) {
        return fs::create_directory(workDir + "/replays") &&
               writeFile(workDir + "/" + left, demoBytes().substr(0, 100)) &&
               writeFile(workDir + "/" + stranger, "mine");
    };
    start(options);
    ASSERT_TRUE(waitForMenu(game(), font()));
    EXPECT_TRUE(waitFor([&] { return !fs::exists(game().workDir() + "/" + left); }, 5s))
        << "the temporary file is still there";
    EXPECT_TRUE(fs::exists(game().workDir() + "/" + stranger));
    ASSERT_TRUE(game().closeWindow());
    EXPECT_EQ(game().waitForExit(kExitTimeout).describe(), "exit code 0");
}

}  // namespace
