// The game's sounds through the real audio path: ALSA's file plugin records what the
// library plays, and the recording is searched for the effects the build made, at the
// moment the window shows what they belong to.
#include "harness/game_test.h"
#include "harness/wait.h"
#include "recording.h"
#include "screen_player.h"
#include "screens.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* kStartTime = "2026-01-01 00:00:00";
constexpr auto kScreenTimeout = 10s;
constexpr auto kLevelTimeout = 45s;
// A sound belongs to a frame when it starts this close to the capture that shows it.
constexpr auto kSoundNearFrame = 150ms;
// Enough of each effect to know it by, at the effects' rate.
constexpr double kPatternSeconds = 0.15;
constexpr int kRateHz = 22050;
// Matches of an effect played alone score near 1, other sound and mixes of several far
// lower.
constexpr double kMatchScore = 0.6;
constexpr int kNoteX = 180, kNoteY = 6;
// An effect mixed with others still scores above this against the whole of itself; no
// other effect of a level comes near (0.26 at most).
constexpr double kWholeEffectScore = 0.5;

class SoundTest : public GameTest {
protected:
    void startGame(GameOptions options = {}) {
        options.startTime = kStartTime;
        if (options.audio == GameOptions::Audio::Discarded) options.audio = GameOptions::Audio::Recorded;
        ASSERT_TRUE(launch(options));
        ASSERT_TRUE(game().waitForWindow());
        font_ = std::make_unique<GameFont>(game().workDir() + "/pics/fonts.dat");
        player_ = std::make_unique<ScreenPlayer>(game(), *font_);
        recording_ = std::make_unique<Recording>(game().audioPath());
        ASSERT_TRUE(waitForMenu(game(), font()));
    }
    const GameFont& font() { return *font_; }
    ScreenPlayer& player() { return *player_; }
    Recording& recording() { return *recording_; }

    std::vector<float> pattern(const std::string& effect) {
        std::vector<float> s = readWavSamples(game().workDir() + "/sounds/" + effect + ".wav");
        s.resize(std::min(s.size(), size_t(kPatternSeconds * kRateHz)));
        return s;
    }

    // Captures until check accepts one, noting the recording's growth around each
    // capture; the moment of the accepted capture.
    std::optional<Clock::time_point> watch(const std::function<bool(const Image&)>& check,
                                           std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            recording().mark();
            const Clock::time_point at = Clock::now();
            const Image image = game().capture();
            recording().mark();
            if (check(image)) return at;
            std::this_thread::sleep_for(kPollIntervalMs);
        }
        return std::nullopt;
    }

    // The recording with the effects taken out, in that order, wherever they start in
    // the seconds around the moment. A level shows an insult at random now and then,
    // with its sound, and the step that completes a wall plays its snap and its fill on
    // the same sample: mixed with the effect a test looks for, they would hide it.
    std::vector<float> samplesWithout(std::initializer_list<const char*> effects,
                                      Clock::time_point moment) {
        constexpr auto kBefore = 1500ms, kAfter = 500ms;
        std::vector<std::vector<float>> sounds;
        size_t longest = 0;
        for (const char* effect : effects) {
            sounds.push_back(readWavSamples(game().workDir() + "/sounds/" + effect + ".wav"));
            longest = std::max(longest, sounds.back().size());
        }
        if (sounds.empty()) return recording().samples();
        // Each is matched whole, so it must be recorded whole.
        EXPECT_TRUE(recordedPast(moment, kAfter + std::chrono::milliseconds(longest * 1000 / kRateHz)))
            << "the recording stopped growing";
        std::vector<float> rec = recording().samples();
        for (const std::vector<float>& sound : sounds)
            removeSound(rec, sound, recording().sampleBefore(moment - kBefore),
                        recording().sampleAfter(moment + kAfter), kWholeEffectScore);
        return rec;
    }

    // Waits until the recording holds everything written until a little after the
    // moment and what follows it for as long again as given, and the notes tell when.
    bool recordedPast(Clock::time_point moment, std::chrono::milliseconds following = kSoundNearFrame) {
        const auto until = moment + following + 200ms;
        return waitFor(
            [&] {
                recording().mark();
                return Clock::now() > until;
            },
            kScreenTimeout);
    }

    // The best match of the effect starting within 150 ms of the moment, or anywhere
    // in the second before and after it when none does there (to tell how far off),
    // once the others that may play with it are taken out.
    void expectSoundNear(const std::string& effect, Clock::time_point moment,
                         std::initializer_list<const char*> others = {}) {
        const std::vector<float> rec = samplesWithout(others, moment);
        const std::vector<float> sound = pattern(effect);
        ASSERT_FALSE(sound.empty()) << effect;
        const long from = recording().sampleBefore(moment - kSoundNearFrame);
        const long to = recording().sampleAfter(moment + kSoundNearFrame);
        const Match near = findSound(rec, sound, from, to + 1);
        const auto nearMs = std::chrono::duration_cast<std::chrono::milliseconds>(
            recording().reachedAt(near.at) - moment);
        if (near.score >= kMatchScore && std::abs(nearMs.count()) <= kSoundNearFrame.count()) return;
        const Match wide = findSound(rec, sound, recording().sampleBefore(moment - 1s),
                                     recording().sampleAfter(moment + 1s));
        const auto offMs = std::chrono::duration_cast<std::chrono::milliseconds>(
            recording().reachedAt(wide.at) - moment);
        keepRecording();
        ADD_FAILURE() << "no \"" << effect << "\" within 150 ms of the frame (best there "
                      << near.score << " at " << nearMs.count() << " ms); the best within a second scores " << wide.score
                      << " at " << offMs.count() << " ms";
    }

    // A recording that did not hold what it should, kept beside the failed tests'
    // screenshots as 16-bit mono samples at 22050 Hz.
    void keepRecording() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string folder = ENCLOSE_E2E_ARTIFACTS;
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(game().audioPath(), folder + "/" + info->name() + ".raw",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Whether the recording holds only silence from the sample on.
    bool silentFrom(long sample) {
        const std::vector<float> rec = recording().samples();
        for (size_t i = std::max(0L, sample); i < rec.size(); ++i)
            if (rec[i] != 0.0f) return false;
        return true;
    }

    bool noteShows(const std::string& text) {
        return waitForScreen(game(), [&](const Image& image) {
            return showsText(image, font(), kNoteX, kNoteY, text, kWhite, kBackground);
        }, kScreenTimeout);
    }

    // Lights a menu button by pointing at it; the moment the window showed it lit.
    std::optional<Clock::time_point> lightButton(MenuButton button) {
        if (!pointUntil(game(), kPointerRestX, kPointerRestY, [&](const Image& image) {
                return showsButton(image, font(), button, false);
            }))
            return std::nullopt;
        // From here on the recording is noted at every capture, so the moment the sound
        // started is known closely.
        recording().mark();
        game().moveTo(buttonCornerX(font(), button), buttonCornerY(font(), button));
        return watch([&](const Image& image) { return showsButton(image, font(), button, true); },
                     kScreenTimeout);
    }

    // Starts a vertical wall where the single ball will be in half a second or so, so
    // that the window shows the level whole for a while before the ball breaks it.
    // False when the ball's way ahead is not clear.
    bool wallAheadOfBall() {
        constexpr int kAheadPx = 72;
        const PlayfieldView first = player().readPlayfield(game().capture());
        // Long enough for the ball to move a few pixels and show its heading.
        std::this_thread::sleep_for(100ms);
        const PlayfieldView second = player().readPlayfield(game().capture());
        if (first.balls().size() != 1 || second.balls().size() != 1) return false;
        const SeenBall a = first.balls()[0], b = second.balls()[0];
        const int dx = (b.x > a.x) - (b.x < a.x), dy = (b.y > a.y) - (b.y < a.y);
        if (!dx || !dy) return false;
        const int centreX = b.x + PlayfieldView::kBallPx / 2, centreY = b.y + PlayfieldView::kBallPx / 2;
        for (int d = 0; d <= kAheadPx + PlayfieldView::kCellPx; d += PlayfieldView::kCellPx / 2)
            if (!second.isEmpty((centreX + dx * d) / PlayfieldView::kCellPx,
                                (centreY + dy * d) / PlayfieldView::kCellPx))
                return false;
        const int col = (centreX + dx * kAheadPx) / PlayfieldView::kCellPx;
        const int row = (centreY + dy * kAheadPx) / PlayfieldView::kCellPx;
        // The click lands in the middle of the 32-pixel pointer picture.
        constexpr int kClickOffsetPx = 16;
        const int x = PlayfieldView::kOriginXPx + col * PlayfieldView::kCellPx + PlayfieldView::kCellPx / 2;
        const int y = PlayfieldView::kOriginYPx + row * PlayfieldView::kCellPx + PlayfieldView::kCellPx / 2;
        return game().moveTo(x - kClickOffsetPx, y - kClickOffsetPx) && game().pressButton(1);
    }

    // Escape from a level, past name entry when the score asks for it, then Quit.
    void giveUpAndQuit() {
        ASSERT_TRUE(game().pressKey(XK_Escape));
        ASSERT_TRUE(waitForScreen(game(), [&](const Image& image) {
            return showsNameEntry(image, font(), 0, "") || showsMenu(image, font());
        }, kScreenTimeout));
        if (!showsMenu(game().capture(), font())) {
            ASSERT_TRUE(game().pressKey(XK_Return));
        }
        ASSERT_TRUE(waitForMenu(game(), font()));
        quitFromMenu();
    }

    void quitFromMenu() {
        ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::Quit));
        EXPECT_EQ(game().waitForExit().describe(), "exit code 0");
        EXPECT_EQ(game().stdoutText(), "Loading data\nExiting normally\n");
    }

    std::unique_ptr<GameFont> font_;
    std::unique_ptr<ScreenPlayer> player_;
    std::unique_ptr<Recording> recording_;
};

TEST_F(SoundTest, CompletedWallSnapsAndFillsAsTheWindowShowsIt) {
    startGame();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    ASSERT_TRUE(player().waitForLevel(1, kScreenTimeout));
    WallPlayer walls(WallPlayer::Aim::Fill);
    walls.newLevel(1);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::optional<StatusLine> before = readStatus(game().capture(), player().screenText());
        ASSERT_TRUE(before) << "no status line";
        const auto started = player().startWall(walls, kLevelTimeout);
        ASSERT_TRUE(started) << "no wall started";
        // The filled share jumps on the frame that shows the wall complete and the area
        // beside it filled: the first half alone, or a wall that closes nothing, adds
        // only its own cells, less than this.
        constexpr int kAreaPercent = 4;
        bool broken = false, closedNothing = false;
        const auto filled = watch([&](const Image& image) {
            const std::optional<StatusLine> now = readStatus(image, player().screenText());
            if (!now) return false;
            broken = now->lives < before->lives;
            closedNothing = player().readPlayfield(image).growing().empty() &&
                            now->percent < before->percent + kAreaPercent;
            return broken || closedNothing || now->percent >= before->percent + kAreaPercent;
        }, kLevelTimeout);
        ASSERT_TRUE(filled) << "the wall neither completed nor broke";
        if (broken || closedNothing) continue;
        ASSERT_TRUE(recordedPast(*filled));
        expectSoundNear("solid", *filled, {"insult", "fill1", "fill2", "fill3", "fill4"});
        bool anyFill = false;
        std::string scores;
        const std::vector<float> rec = samplesWithout({"insult", "solid"}, *filled);
        for (const char* fill : {"fill1", "fill2", "fill3", "fill4"}) {
            const Match m = findSound(rec, pattern(fill), recording().sampleBefore(*filled - kSoundNearFrame),
                                      recording().sampleAfter(*filled + kSoundNearFrame) + 1);
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                recording().reachedAt(m.at) - *filled);
            anyFill = anyFill || (m.score >= kMatchScore && std::abs(ms.count()) <= kSoundNearFrame.count());
            scores += std::string(" ") + fill + " " + std::to_string(m.score);
        }
        if (!anyFill) keepRecording();
        EXPECT_TRUE(anyFill) << "no areas-filled sound within 150 ms of the frame:" << scores;
        return;
    }
    FAIL() << "every wall broke";
}

TEST_F(SoundTest, BrokenWallSoundsAsTheLifeGoes) {
    startGame();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    ASSERT_TRUE(player().waitForLevel(1, kScreenTimeout));
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::optional<StatusLine> before = readStatus(game().capture(), player().screenText());
        ASSERT_TRUE(before) << "no status line";
        ASSERT_GT(before->lives, 0) << "every life went before one was seen going";
        if (!wallAheadOfBall()) continue;
        // The frame that shows one life less, seen after frames that showed them all.
        bool lost = false, seenWhole = false;
        const auto shown = watch([&](const Image& image) {
            const std::optional<StatusLine> now = readStatus(image, player().screenText());
            if (!now) return false;
            lost = now->lives < before->lives;
            seenWhole = seenWhole || !lost;
            return lost || now->percent > before->percent;
        }, kScreenTimeout);
        ASSERT_TRUE(shown) << "the wall neither broke nor completed";
        if (!lost || !seenWhole) continue;
        ASSERT_TRUE(recordedPast(*shown));
        expectSoundNear("lifelost", *shown, {"insult"});
        return;
    }
    FAIL() << "the ball never ran into a wall";
}

TEST_F(SoundTest, MSilencesTheGameUntilPressedAgainAndTheChoiceIsKept) {
    startGame();
    if (HasFatalFailure()) return;
    auto lit = lightButton(MenuButton::NewGame);
    ASSERT_TRUE(lit);
    ASSERT_TRUE(recordedPast(*lit));
    expectSoundNear("lit", *lit);

    ASSERT_TRUE(game().pressKey(XK_m));
    ASSERT_TRUE(noteShows("Sound off"));
    const long mutedFrom = recording().samplesNow();
    for (MenuButton button : {MenuButton::Quit, MenuButton::NewGame}) {
        lit = lightButton(button);
        ASSERT_TRUE(lit);
    }
    ASSERT_TRUE(recordedPast(*lit));
    EXPECT_GT(recording().samplesNow(), mutedFrom) << "the recording stopped";
    EXPECT_TRUE(silentFrom(mutedFrom)) << "sound after M";
    std::ifstream setting(game().homeDir() + "/.config/enclose/settings");
    std::string line;
    EXPECT_TRUE(std::getline(setting, line) && line == "sound = off") << "the choice was not saved";
    EXPECT_TRUE(waitForScreen(game(), [&](const Image& image) {
        return !showsText(image, font(), kNoteX, kNoteY, "Sound off", kWhite, kBackground);
    })) << "the note stays";

    ASSERT_TRUE(game().pressKey(XK_m));
    ASSERT_TRUE(noteShows("Sound on"));
    lit = lightButton(MenuButton::Quit);
    ASSERT_TRUE(lit);
    ASSERT_TRUE(recordedPast(*lit));
    expectSoundNear("lit", *lit);
    quitFromMenu();
}

TEST_F(SoundTest, StartedMutedRecordsNothingUntilM) {
    GameOptions options;
    options.args = {"--mute"};
    startGame(options);
    if (HasFatalFailure()) return;
    const long start = recording().samplesNow();
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    ASSERT_TRUE(player().waitForLevel(1, kScreenTimeout));
    WallPlayer walls(WallPlayer::Aim::Fill);
    walls.newLevel(1);
    ASSERT_TRUE(player().startWall(walls, kLevelTimeout)) << "no wall started";
    ASSERT_TRUE(recordedPast(Clock::now()));
    EXPECT_GT(recording().samplesNow(), start) << "the sound device never ran";
    EXPECT_TRUE(silentFrom(0)) << "sound played with --mute";

    // M in a level turns the sound on, with the note over the level.
    ASSERT_TRUE(game().pressKey(XK_m));
    EXPECT_TRUE(noteShows("Sound on")) << "no note in the level";
    giveUpAndQuit();
    EXPECT_EQ(game().stderrText(), "");
}

TEST_F(SoundTest, NoDevicePlaysSilentlyWithOneLine) {
    GameOptions options;
    options.audio = GameOptions::Audio::NoDevice;
    startGame(options);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(clickMenuButton(game(), font(), MenuButton::NewGame));
    ASSERT_TRUE(player().waitForLevel(1, kScreenTimeout));
    WallPlayer walls(WallPlayer::Aim::Fill);
    walls.newLevel(1);
    ASSERT_TRUE(player().startWall(walls, kLevelTimeout)) << "no wall started";
    giveUpAndQuit();
    const std::string err = game().stderrText();
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.find("ALSA"), std::string::npos) << err;
}

}  // namespace
