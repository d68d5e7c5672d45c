#include "player/wall_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "frames.h"

namespace {

constexpr int kStepsPerTick = 5;
constexpr int kStepsPerSecond = 125;
constexpr int kLives = 3;

struct Outcome {
    int percent = 0;
    int livesLost = 0;
    int steps = 0;
};

// Plays a real level in memory as the game's loop runs it, a frame per tick. The
// player reads each frame; its click lands a random number of steps later, within the
// delay it plans for, as it would through a window.
Outcome playLevel(unsigned seed, int balls, WallPlayer::Aim aim, int maxSteps) {
    std::srand(seed);
    Game game(balls, Bitmap(picturePath("glass.png").c_str()));
    Pointer pointer;
    Frame frame;
    const PlanSettings settings;
    WallPlayer player(aim, settings);
    std::mt19937 delays(seed);
    Outcome outcome;
    int clickStep = -1;
    WallChoice pending;
    while (outcome.steps < maxSteps && outcome.livesLost < kLives && game.percentFilled() <= 79) {
        for (int i = 0; i < kStepsPerTick; ++i, ++outcome.steps) {
            if (outcome.steps == clickStep) pointer.wall(pending.col, pending.row, pending.vertical);
            if (step(game, pointer)) ++outcome.livesLost;
        }
        const std::optional<WallChoice> choice =
            player.next(PlayfieldView::read(imageOf(frame.draw(game))));
        if (!choice || clickStep > outcome.steps) continue;
        const ClickDelay& delay = choice->vertical == player.pointerVertical()
                                      ? settings.sameDirection
                                      : settings.afterFlip;
        clickStep = outcome.steps + std::uniform_int_distribution<int>(
                                        delay.earliestSteps, delay.latestSteps)(delays);
        pending = *choice;
        player.clicked(*choice);
    }
    outcome.percent = game.percentFilled();
    return outcome;
}

struct FillCase {
    const char* name;
    unsigned seed;
    int balls;
};

void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

class FillingTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillingTest, WinsTheLevelWithinItsClockAndLosesNoLife) {
    const Outcome o = playLevel(GetParam().seed, GetParam().balls, WallPlayer::Aim::Fill,
                                50 * kStepsPerSecond);
    EXPECT_GT(o.percent, 79);
    EXPECT_EQ(o.livesLost, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, FillingTest,
                         ::testing::Values(FillCase{"one_ball", 8, 1},
                                           FillCase{"two_balls", 6, 2}),
                         [](const ::testing::TestParamInfo<FillCase>& info) {
                             return info.param.name;
                         });

TEST(WallPlayer, HittingLosesEveryLife) {
    const Outcome o = playLevel(2, 1, WallPlayer::Aim::Hit, 30 * kStepsPerSecond);
    EXPECT_EQ(o.livesLost, kLives);
}

// A text grid: '#' wall, '.' empty, 'o' the top-left cell of a ball's square.
PlayfieldView viewOf(const std::vector<std::string>& text) {
    const int columns = static_cast<int>(text[0].size());
    std::vector<bool> empty;
    std::vector<SeenBall> balls;
    for (int r = 0; r < static_cast<int>(text.size()); ++r)
        for (int c = 0; c < columns; ++c) {
            empty.push_back(text[r][c] != '#');
            if (text[r][c] == 'o')
                balls.push_back({c * PlayfieldView::kCellPx, r * PlayfieldView::kCellPx});
        }
    return PlayfieldView(columns, static_cast<int>(text.size()), empty, balls);
}

TEST(WallPlanner, WaitsWhileEveryWallIsInABallsWay) {
    const PlayfieldView pen = viewOf({
        "#####",
        "#...#",
        "#.o.#",
        "#...#",
        "#####",
    });
    const std::vector<BallMotion> ball{{pen.balls()[0], {{1, 1}}}};
    EXPECT_FALSE(chooseWall(pen, ball, true, PlanSettings{}));
}

TEST(WallPlanner, ClosesOffTheAreaAwayFromTheBall) {
    const PlayfieldView field = viewOf({
        "##############",
        "#o...........#",
        "#............#",
        "#............#",
        "##############",
    });
    const std::vector<BallMotion> ball{{field.balls()[0], {{-1, -1}}}};
    const std::optional<WallChoice> wall = chooseWall(field, ball, true, PlanSettings{});
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->vertical);
    // Everything right of the wall, and the wall, fills.
    EXPECT_EQ(wall->gainCells, (12 - wall->col + 1) * 3);
}

}  // namespace
