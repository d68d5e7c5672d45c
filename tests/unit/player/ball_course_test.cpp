/*
 * Plays a real game with one ball and checks it against a path worked out beforehand. Each case
 * first builds its walls, then traceBall gets the playfield as read from one drawn frame, with the
 * ball's exact position and direction signs. Only after that does the game go on, so course[i] has
 * to match the ball after i + 1 further steps, within a pixel on both axes.
 */
#include "player/ball_course.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "frames.h"
#include "playfield/funcs.h"

namespace {

constexpr int kSteps = 1500;

struct CourseCase {
    const char* name;
    unsigned seed;
    std::vector<std::array<int, 3>> walls;  // col, row, vertical; each left to complete
};

void PrintTo(const CourseCase& c, std::ostream* out) { *out << c.name; }

class BallCourseTest : public ::testing::TestWithParam<CourseCase> {};

// The player's prediction against the game itself: one ball, the walls it bounces off
// read from the screen.
TEST_P(BallCourseTest, FollowsTheGamesBall) {
    std::srand(GetParam().seed);
    Game game(1, Bitmap(600, 400));
    Pointer pointer;
    for (const auto& [col, row, vertical] : GetParam().walls) {
        pointer.wall(col, row, vertical != 0);
        for (int i = 0; i < 700; ++i) step(game, pointer);
    }
    Frame frame;
    const PlayfieldView view = PlayfieldView::read(imageOf(frame.draw(game)));
    const Ball* ball = game.getBalls()[0].get();
    // Only the signs of the heading are passed on. With y growing downward, heading 45 gives (1,
    // 1) and 135 gives (-1, 1).
    const int dx = Tcos(ball->getHeading()) > 0 ? 1 : -1;
    const int dy = Tsine(ball->getHeading()) > 0 ? 1 : -1;
    const std::vector<CoursePoint> course =
        traceBall(view, {ball->getExactX(), ball->getExactY(), dx, dy}, kSteps);

    // Fatal on purpose, because the loop below indexes the course up to kSteps - 1.
    ASSERT_EQ(course.size(), static_cast<size_t>(kSteps));
    int bounces = 0;
    int lastHeading = ball->getHeading();
    for (int i = 0; i < kSteps; ++i) {
        step(game, pointer);
        // A corner hit that turns both axes within one step counts as one bounce.
        if (ball->getHeading() != lastHeading) ++bounces;
        lastHeading = ball->getHeading();
        ASSERT_NEAR(course[i].x, ball->getX1(), 1) << "step " << i + 1;
        ASSERT_NEAR(course[i].y, ball->getY1(), 1) << "step " << i + 1;
    }
    EXPECT_GE(bounces, 4);  // the case is about bounces, not a straight line
}

INSTANTIATE_TEST_SUITE_P(
    Courses, BallCourseTest,
    ::testing::Values(CourseCase{"off_the_border", 2, {}},
                      CourseCase{"off_walls_and_filled_areas", 9,
                                 {{10, 10, 1}, {30, 20, 0}, {40, 5, 1}, {20, 28, 0}}},
                      CourseCase{"in_a_narrow_pen", 4, {{6, 30, 1}, {44, 3, 1}, {25, 6, 0}}}),
    [](const ::testing::TestParamInfo<CourseCase>& info) { return info.param.name; });

}  // namespace
