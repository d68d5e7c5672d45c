// The rules of a game as GameRun runs them: what a level pays, how the player moves on,
// and what it logs and when.
#include "rules/gamerun.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct ResultCase {
    const char* name;
    int lives, percent, seconds;
    const char* text;
    int bonus;
};

const ResultCase kResultCases[] = {
    {"filled_with_time", 2, 80, 12, "Filled 80% Time Left: 12 Bonus: 144", 144},
    {"clock_run_out", 1, 91, 0, "Filled 91% Time Left: 0 Bonus: 0", 0},
    {"clock_below_zero", 3, 85, -4, "Filled 85% Time Left: 0 Bonus: 0", 0},
    {"no_lives_left", 0, 83, 30, "You lose!!!!!!", 0},
};

TEST(LevelResult, TextAndBonus) {
    for (const ResultCase& c : kResultCases) {
        const LevelResult result = levelResult(c.lives, c.percent, c.seconds);
        EXPECT_EQ(result.text, c.text) << c.name;
        EXPECT_EQ(result.bonus, c.bonus) << c.name;
    }
}

struct LevelEndCase {
    const char* name;
    int livesAtEnd;
    int result;  // 0 ended by the rules, 1 abandoned
    bool over;
    int livesAfter;
};

const LevelEndCase kLevelEndCases[] = {
    {"completed_gives_a_life", 2, 0, false, 3},
    {"completed_with_one_life", 1, 0, false, 2},
    {"last_life_lost", 0, 0, true, 0},
    {"abandoned_alive", 3, 1, true, 4},
    {"abandoned_without_lives", 0, 1, true, 0},
};

TEST(FinishLevel, NextLevelLivesAndGameOver) {
    for (const LevelEndCase& c : kLevelEndCases) {
        Player player(3);
        player.incLives(c.livesAtEnd - 3);
        EXPECT_EQ(finishLevel(player, c.result), c.over) << c.name;
        EXPECT_EQ(player.getLevel(), 2) << c.name;
        EXPECT_EQ(player.getLives(), c.livesAfter) << c.name;
    }
}

// Pictures of one size; the ones listed as broken fail to load.
class PlainPictures : public PictureSource {
public:
    PlainPictures(int width, int height, std::vector<bool> broken)
        : width(width), height(height), broken(std::move(broken)) {}
    int count() const override { return static_cast<int>(broken.size()); }
    Bitmap load(int index, int) override {
        ++loads;
        return broken[index] ? Bitmap(1, 1) : Bitmap(width, height);
    }
    void refuse(int index) override { broken.erase(broken.begin() + index); }
    int another() const override { return 0; }
    int loads = 0;

private:
    int width, height;
    std::vector<bool> broken;
};

TEST(GameRun, LogsTheLevelStartWithItsPictureSizeAndTheClockStopsAtZero) {
    GameRun run(7);
    PlainPictures pictures(120, 96, {false});
    Mouse mouse;
    ASSERT_TRUE(run.startLevel(pictures, mouse));
    EXPECT_EQ(run.secondsLeft(), 50);
    ASSERT_EQ(run.inputs().size(), 1u);
    EXPECT_EQ(run.inputs()[0], (GameInput{0, InputKind::kLevelStart, 120, 96, 1}));
    for (int i = 0; i < 60; ++i) run.clockSecond();
    EXPECT_EQ(run.secondsLeft(), 0);
    // Seconds that fall once the clock reads 0 change nothing and are not logged.
    EXPECT_EQ(run.inputs().size(), 51u);
}

TEST(GameRun, InputIsStampedWithTheNextTickAndIgnoredOnceTheLevelIsOver) {
    GameRun run(7);
    PlainPictures pictures(120, 96, {false});
    Mouse mouse;
    ASSERT_TRUE(run.startLevel(pictures, mouse));
    run.tick();
    run.tick();
    run.press(Mouse::kRightPress, 100, 100);
    run.press(7, 100, 100);  // no such button: nothing
    run.giveUp();
    run.press(Mouse::kLeftPress, 100, 100);
    run.clockSecond();
    const std::vector<GameInput> expected = {
        {0, InputKind::kLevelStart, 120, 96, 1},
        {2, InputKind::kRightPress, 100, 100, 0},
        {2, InputKind::kGiveUp, 0, 0, 0},
    };
    EXPECT_EQ(run.inputs(), expected);
    EXPECT_TRUE(run.levelOver());
    EXPECT_EQ(mouse.getDir(), Mouse::kHorizontal);
    const LevelResult paid = run.endLevel();
    EXPECT_EQ(paid.bonus, 0);
    EXPECT_TRUE(run.gameOver());
    EXPECT_EQ(run.player().getScore(), 0);
}

// A source that offers a refused picture again, as a record's pictures did: the start
// gives up after as many tries as there were candidates instead of trying for ever.
TEST(GameRun, AStartTriesNoMorePicturesThanItWasOffered) {
    class Stubborn : public PictureSource {
    public:
        int count() const override { return 3; }
        Bitmap load(int, int) override {
            ++loads;
            return Bitmap(Game::kPictureMinPx - 1, 400);
        }
        void refuse(int) override {}
        int another() const override { return 0; }
        int loads = 0;
    } pictures;
    GameRun run(7);
    Mouse mouse;
    EXPECT_FALSE(run.startLevel(pictures, mouse));
    EXPECT_EQ(pictures.loads, 3);
}

TEST(GameRun, BrokenPicturesCostNoDrawOfPlay) {
    // The same seed places the same balls however many pictures failed first.
    auto ballsAfter = [](std::vector<bool> broken) {
        GameRun run(99);
        PlainPictures pictures(240, 240, std::move(broken));
        Mouse mouse;
        EXPECT_TRUE(run.startLevel(pictures, mouse));
        const Ball& ball = *run.level().getBalls().at(0);
        return std::vector<double>{ball.getExactX(), ball.getExactY(),
                                   static_cast<double>(ball.getHeading())};
    };
    EXPECT_EQ(ballsAfter({false}), ballsAfter({true, true, false}));

    GameRun run(99);
    PlainPictures none(240, 240, {true, true});
    Mouse mouse;
    EXPECT_FALSE(run.startLevel(none, mouse));
    EXPECT_EQ(none.loads, 2);
}

}  // namespace
