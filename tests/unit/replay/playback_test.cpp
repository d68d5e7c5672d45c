// A game played through GameRun, kept as a record and played back without a window,
// is the same game: the same playfield after every tick, the same end. And a record
// that does not fit the game it plays is found out, never played on for ever.
#include "replay/playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "draw/layout.h"
#include "demo/wallplanner.h"
#include "playfield_hash.h"
#include "replay/recording.h"

namespace {

constexpr int kTicksPerSecond = 25;
constexpr int kMaxTicksPerLevel = 20000;

// Pictures of the sizes given, one per level in turn (the last for the levels beyond).
class SizedPictures : public PictureSource {
public:
    explicit SizedPictures(std::vector<std::pair<int, int>> sizes) : sizes(std::move(sizes)) {}
    int count() const override { return 3; }
    Bitmap load(int, int level) override {
        const auto& size = sizes[std::min<std::size_t>(level - 1, sizes.size() - 1)];
        return Bitmap(size.first, size.second);
    }
    void refuse(int) override {}
    int another() const override { return 0; }

private:
    std::vector<std::pair<int, int>> sizes;
};

// How a scripted player plays: when no wall grows, it starts the one no ball can reach
// before it is done with most time to spare, taking more risk the longer it waits; now
// and then it presses anywhere over the grid, or turns; frames come every few ticks
// when the machine is slow.
struct Script {
    const char* name;
    std::uint32_t seed;
    std::vector<std::pair<int, int>> pictures;
    int ticksPerFrame;
    int marginTicks;  // kept between a wall's end and the first ball that may reach it
    int randomPressOneIn;  // frames
    int pauseOneIn;        // frames; 0 never
    int giveUpAtLevel;     // 0 never
};

struct Played {
    Record record;
    std::vector<std::uint64_t> hashes;
    int lives = 0;
    int levelsWon = 0;
};

Played play(const Script& s) {
    Played out;
    GameRun run(s.seed);
    SizedPictures pictures(s.pictures);
    std::mt19937 clicker(s.seed);
    while (!run.gameOver()) {
        Mouse mouse;
        if (!run.startLevel(pictures, mouse)) break;
        const Landscape* grid = run.level().getLandscape();
        int levelTicks = 0;
        int lastWallTick = 0;
        while (!run.levelOver()) {
            // Between frames: what the player did meanwhile.
            WallAim aim;
            // The longer nothing is safe, the more the player risks.
            const double spare = s.marginTicks - (levelTicks - lastWallTick) / 50.0;
            const bool idle = !run.level().getFirst() && !run.level().getSecond();
            if (idle && chooseWall(run.level(), spare, &aim)) {
                lastWallTick = levelTicks;
                if (aim.vertical != (mouse.getDir() == Mouse::kVertical))
                    run.press(Mouse::kRightPress, aim.x, aim.y);
                run.press(Mouse::kLeftPress, aim.x, aim.y);
            }
            if (clicker() % s.randomPressOneIn == 0) {
                const bool turn = clicker() % 3 == 0;
                const int x = kPlayfieldXPx + static_cast<int>(clicker() % grid->getWidth());
                const int y = kPlayfieldYPx + static_cast<int>(clicker() % grid->getHeight());
                run.press(turn ? Mouse::kRightPress : Mouse::kLeftPress, x, y);
                if (turn) run.press(Mouse::kRightPress, x, y);
            }
            if (s.pauseOneIn && clicker() % s.pauseOneIn == 0) {
                run.pause();
                run.resume();
            }
            if (run.levelNumber() == s.giveUpAtLevel && levelTicks > 100) run.giveUp();
            // A player who is stuck gives up in the end.
            if (levelTicks > kMaxTicksPerLevel) run.giveUp();
            for (int i = 0; i < s.ticksPerFrame && !run.levelOver(); ++i) {
                if (levelTicks % kTicksPerSecond == kTicksPerSecond - 1) run.clockSecond();
                run.tick();
                ++levelTicks;
                out.hashes.push_back(playfieldHash(run.level()));
            }
        }
        const bool won = !run.givenUp() && run.player().getLives() > 0;
        run.endLevel();
        out.levelsWon += won;
    }
    out.lives = run.player().getLives();
    out.record = recordOf(run, "test", "Tester");
    return out;
}

const Script kScripts[] = {
    {"lost_after_winning_a_level", 11, {{96, 72}}, 1, 4, 40, 0, 0},
    {"won_over_three_levels", 5, {{120, 84}, {144, 96}, {168, 108}}, 1, 6, 1 << 30, 0, 4},
    {"given_up_in_the_first_level", 3, {{240, 180}}, 1, 30, 10, 0, 1},
    {"with_pauses", 8, {{96, 72}}, 1, 6, 1 << 30, 7, 3},
    {"slow_machine_skipping_frames", 13, {{96, 72}}, 4, 8, 1 << 30, 0, 3},
};

TEST(Playback, ARecordPlaysBackAsTheSameGameTickByTick) {
    for (const Script& s : kScripts) {
        const Played original = play(s);
        std::vector<unsigned char> bytes;
        std::string why;
        ASSERT_TRUE(encodeRecord(original.record, &bytes, &why)) << s.name << ": " << why;
        Record read;
        ASSERT_TRUE(decodeRecord(bytes.data(), bytes.size(), &read, &why)) << s.name << ": " << why;

        std::vector<std::uint64_t> hashes;
        const PlaybackResult result = playWithoutWindow(
            read, [&](const GameRun& run) { hashes.push_back(playfieldHash(run.level())); });
        EXPECT_EQ(result.fault, "") << s.name;
        EXPECT_EQ(result.score, original.record.score) << s.name;
        EXPECT_EQ(result.lives, original.lives) << s.name;
        EXPECT_EQ(result.level, original.record.level) << s.name;
        EXPECT_TRUE(hashes == original.hashes) << s.name << ": " << hashes.size() << " ticks against "
                                               << original.hashes.size();
    }
}

TEST(Playback, TheScriptsPlayTheGamesTheirNamesSay) {
    const Played lost = play(kScripts[0]);
    EXPECT_EQ(lost.lives, 0);
    EXPECT_GE(lost.levelsWon, 1);
    const Played won = play(kScripts[1]);
    EXPECT_EQ(won.levelsWon, 3);
    EXPECT_EQ(won.record.inputs.back().kind, InputKind::kGiveUp);
    const Played givenUp = play(kScripts[2]);
    EXPECT_EQ(givenUp.record.level, 1);
    EXPECT_EQ(givenUp.record.inputs.back().kind, InputKind::kGiveUp);
    const Played paused = play(kScripts[3]);
    EXPECT_GE(paused.levelsWon, 1);
    EXPECT_NE(std::count_if(paused.record.inputs.begin(), paused.record.inputs.end(),
                            [](const GameInput& in) { return in.kind == InputKind::kPause; }),
              0);
    const Played slow = play(kScripts[4]);
    EXPECT_GE(slow.levelsWon, 1);
}

TEST(Playback, ARecordThatDoesNotFitItsGameIsFoundOut) {
    const Record original = play(kScripts[0]).record;
    // In the level the game ends in, where a change must show in the end.
    auto lastOf = [&](InputKind kind) {
        std::size_t last = 0;
        for (std::size_t i = 0; i < original.inputs.size(); ++i)
            if (original.inputs[i].kind == kind) last = i;
        return last;
    };
    struct Case {
        const char* name;
        std::function<void(Record&)> change;
    };
    const Case cases[] = {
        {"another score", [](Record& r) { r.score += 1; }},
        {"another level", [](Record& r) { r.level += 1; }},
        {"another seed", [](Record& r) { r.seed += 1; }},
        {"a press moved",
         [&](Record& r) { r.inputs[lastOf(InputKind::kLeftPress)].x += Game::kCellPx * 2; }},
        {"another picture size",
         [&](Record& r) { r.inputs[lastOf(InputKind::kLevelStart)].x += Game::kCellPx; }},
        {"cut after the first level's start", [](Record& r) { r.inputs.resize(1); }},
        {"a level start on a picture too small for a level",
         [&](Record& r) { r.inputs[lastOf(InputKind::kLevelStart)].y = Game::kPictureMinPx - 1; }},
        {"a second level that was never played",
         [](Record& r) { r.inputs.push_back({r.inputs.back().tick, InputKind::kLevelStart, 72, 60, 9}); }},
    };
    for (const Case& c : cases) {
        Record changed = original;
        c.change(changed);
        const PlaybackResult result = playWithoutWindow(changed, nullptr);
        EXPECT_NE(result.fault, "") << c.name;
    }
}

}  // namespace
