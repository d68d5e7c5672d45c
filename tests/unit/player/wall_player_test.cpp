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

// Plays a real level in memory as the game's loop runs it, a frame per tick, the way the
// player plays through a window: it chooses a wall on one frame, its pointer needs one
// to three frames to get there (two more after a right click), it confirms on the frame
// it sees the pointer in place, and the click lands within the delay it plans for.
Outcome playLevel(unsigned seed, int balls, WallPlayer::Aim aim, int maxSteps) {
    std::srand(seed);
    Game game(balls, Bitmap(picturePath("glass.png").c_str()));
    Pointer pointer;
    Frame frame;
    const PlanSettings settings;
    WallPlayer player(aim, settings);
    player.newLevel(balls);
    std::mt19937 random(seed);
    auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    Outcome outcome;
    std::optional<WallChoice> chosen;
    int confirmTick = 0;
    int tick = 0;
    int clickStep = -1;
    while (outcome.steps < maxSteps && outcome.livesLost < kLives && game.percentFilled() <= 79) {
        for (int i = 0; i < kStepsPerTick; ++i, ++outcome.steps) {
            if (outcome.steps == clickStep) pointer.wall(chosen->col, chosen->row, chosen->vertical);
            if (step(game, pointer)) ++outcome.livesLost;
        }
        ++tick;
        const PlayfieldView view = PlayfieldView::read(imageOf(frame.draw(game)));
        if (clickStep >= outcome.steps) continue;
        if (!chosen || clickStep >= 0) {
            clickStep = -1;
            chosen = player.next(view);
            if (chosen)
                confirmTick =
                    tick + between(1, 3) + (chosen->vertical == player.pointerVertical() ? 0 : 2);
        } else if (tick == confirmTick) {
            if (chosen->vertical != player.pointerVertical()) {
                pointer.pressCell(chosen->col, chosen->row, 2);
                player.pointerTurned();
            }
            if (player.confirm(view, *chosen)) {
                clickStep = outcome.steps + between(settings.confirm.earliestSteps,
                                                    settings.confirm.latestSteps);
            } else {
                chosen.reset();
            }
        } else {
            player.next(view);
        }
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

PlayfieldView wideField() {
    return viewOf({
        "##############",
        "#o...........#",
        "#............#",
        "#............#",
        "##############",
    });
}

TEST(WallPlanner, ClosesOffTheAreaAwayFromTheBall) {
    const PlayfieldView field = wideField();
    const std::vector<BallMotion> ball{{field.balls()[0], {{-1, -1}}}};
    const std::optional<WallChoice> wall = chooseWall(field, ball, false, PlanSettings{});
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->vertical);
    // Everything right of the wall, and the wall, fills.
    EXPECT_EQ(wall->gainCells, (12 - wall->col + 1) * 3);
}

TEST(WallPlanner, KeepsThePointersDirectionWhenTold) {
    PlanSettings keepDirection;
    keepDirection.mayTurn = false;
    // Across the wide field every wall along it is in the ball's way.
    const PlayfieldView wide = wideField();
    const std::optional<WallChoice> none =
        chooseWall(wide, {{wide.balls()[0], {{-1, -1}}}}, false, keepDirection);
    EXPECT_FALSE(none) << "a wall across for a pointer along";

    const PlayfieldView tall = viewOf({
        "#######",
        "#.o...#",
        "#.....#",
        "#.....#",
        "#.....#",
        "#.....#",
        "#.....#",
        "#.....#",
        "#.....#",
        "#.....#",
        "#.....#",
        "#.....#",
        "#.....#",
        "#######",
    });
    const std::optional<WallChoice> wall =
        chooseWall(tall, {{tall.balls()[0], {{1, -1}}}}, false, keepDirection);
    ASSERT_TRUE(wall);
    EXPECT_FALSE(wall->vertical);
    // Everything below the wall, and the wall, fills.
    EXPECT_EQ(wall->gainCells, (12 - wall->row + 1) * 5);
}

}  // namespace
