/*
 * Runs whole levels step by step and checks where balls start, how a click becomes a wall of two
 * growing halves, and how a half ends, either solid or broken by a ball. Input is put into a
 * Pointer, which step() hands to the game; results are read back from the halves, the landscape
 * grid and takeEvents(). Balls get their places and headings from std::rand() in the Game
 * constructor, so std::srand() has to come before it. Cases built on a certain start assert it
 * first.
 */
#include "playfield/game.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "grid_text.h"
#include "playfield/pointer.h"

namespace {

// The game keeps ownership, so the pointer is good only while the game lives.
Ball* ballAt(const Game& game, int i) { return game.getBalls()[i].get(); }

Rect rectOf(const Box* box) { return {box->getX1(), box->getY1(), box->getX2(), box->getY2()}; }

// True means that at least one half was lost to a ball in this step.
bool step(Game& game, Pointer& pointer) {
    return game.runGame(pointer.get(), kPlayfieldXPx, kPlayfieldYPx);
}

TEST(Game, PlacesOneBallPerLevelApartAndInsideTheMargin) {
    for (int level : {1, 2, 10, 40}) {
        std::srand(level);
        Game game(level, Bitmap(600, 400));
        ASSERT_FALSE(game.error());
        ASSERT_EQ(static_cast<int>(game.getBalls().size()), level);
        for (int i = 0; i < level; ++i) {
            const Ball* ball = ballAt(game, i);
            // A border of 12 pixels and a gap of 12 give the minimum of 24. The maximum is 24 +
            // 563 across and 24 + 359 down, so a ball's right edge is at most 599, short of the
            // border at 612.
            EXPECT_GE(ball->getX1(), 24);
            EXPECT_LE(ball->getX1(), 587);
            EXPECT_GE(ball->getY1(), 24);
            EXPECT_LE(ball->getY1(), 383);
            EXPECT_EQ(std::set<int>({45, 135, 225, 315}).count(ball->getHeading()), 1u);
            EXPECT_DOUBLE_EQ(ball->getSpeed(), 0.9);
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(game.getBalls()[j]->collide(game.getBalls()[i].get())) << level;
        }
    }
}

TEST(Game, DrawsXThenYThenHeading) {
    std::srand(77);
    // These draws must match the constructor's in number and order. Whole cells cover 600 by 396
    // pixels, and taking off 36 leaves 564 and 360 start values. A remainder of 2 in the last draw
    // gives heading 225.
    const int x = std::rand() % 564 + 24;
    const int y = std::rand() % 360 + 24;
    const int heading = std::rand() % 4 * 90 + 45;
    std::srand(77);
    Game game(1, Bitmap(600, 400));
    EXPECT_EQ(ballAt(game, 0)->getX1(), x);
    EXPECT_EQ(ballAt(game, 0)->getY1(), y);
    EXPECT_EQ(ballAt(game, 0)->getHeading(), heading);
}

TEST(Game, ShrinksThePictureToFitAndCopiesSmallerOnes) {
    struct Case {
        int w, h, columns, rows;
    };
    // Pictures are fitted into 600 by 400, cut to whole cells of 12 pixels and given a border cell
    // on each side. 800 by 600 becomes 533 by 400, so 44 + 2 columns and 33 + 2 rows.
    const Case cases[] = {{1200, 800, 52, 35}, {800, 600, 46, 35}, {500, 300, 43, 27}};
    for (const Case& c : cases) {
        Game game(0, Bitmap(c.w, c.h));
        EXPECT_EQ(game.getLandscape()->getMapWidth(), c.columns) << c.w;
        EXPECT_EQ(game.getLandscape()->getMapHeight(), c.rows) << c.w;
    }
}

TEST(Game, FailedPictureCopyLeavesAnInertLevel) {
    std::srand(9);
    const int next = std::rand();
    std::srand(9);
    Pointer pointer;
    // The cast picks the BITMAP* constructor, as a Bitmap can also be built from a file path.
    auto game = std::make_unique<Game>(3, Bitmap(static_cast<BITMAP*>(nullptr)));
    EXPECT_TRUE(game->error());
    EXPECT_EQ(game->getLandscape(), nullptr);
    EXPECT_TRUE(game->getBalls().empty());
    EXPECT_EQ(game->percentFilled(), 0);
    pointer.click(100, 100);
    EXPECT_FALSE(step(*game, pointer));
    Bitmap target(20, 20);
    target.fill(5);
    game->Draw(&target);
    EXPECT_EQ(getpixel(target.getBitmap(), 10, 10), 5);
    // Destroyed before the next draw, so that the check on std::rand() covers the destructor as
    // well.
    game.reset();
    EXPECT_EQ(std::rand(), next) << "no random number drawn";
    EXPECT_EQ(pointer.get()->getEvent().button, Mouse::kLeftPress) << "the click is left alone";

    Game sliver(1, Bitmap(5000, 3));  // fits as no rows at all
    EXPECT_TRUE(sliver.error());
}

// A level that could never be finished counts as failed, so that another picture is
// tried: under 3 inner cells across or down there is no room for a closing wall.
TEST(Game, GridUnderThreeByThreeInnerCellsFails) {
    struct Case {
        int w, h;
        bool fails;
    };
    // Both sides shrink by the same factor: 900 by 53 becomes 600 by 35, which holds two rows of
    // 12 pixels, while a height of 54 becomes 36 and holds three.
    const Case cases[] = {{1, 1, true},   {10, 10, true}, {35, 600, true}, {600, 35, true},
                          {36, 36, false}, {36, 400, false}, {900, 53, true}, {900, 54, false}};
    for (const Case& c : cases) {
        Pointer pointer;
        Game game(5, Bitmap(c.w, c.h));
        EXPECT_EQ(game.error(), c.fails) << c.w << " by " << c.h;
        if (!c.fails) continue;
        EXPECT_EQ(game.getLandscape(), nullptr);
        EXPECT_TRUE(game.getBalls().empty());
        pointer.click(5, 5);
        EXPECT_FALSE(step(game, pointer));
        EXPECT_EQ(game.getFirst(), nullptr);
    }
}

TEST(Game, PictureThatFailedToLoadFailsTheLevel) {
    ::testing::internal::CaptureStdout();
    // The captured output is thrown away, so whatever a failed load prints stays out of the test
    // log.
    Game game(1, Bitmap("no/such/picture.png"));
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(game.error());
}

TEST(Game, SmallPictureTakesFewerBalls) {
    struct Case {
        const char* name;
        int w, h, requested, atMost;
    };
    // The range of start values is the whole-cell size less 36. A side of 40 has 36 pixels of
    // cells and leaves no range, so each try gives 24. A side of 60 gives offsets 0 to 23; as
    // touching counts as a collision, balls must be 13 apart, which allows two per axis.
    const Case cases[] = {
        {"under 48 pixels every try lands on (24, 24)", 40, 40, 5, 1},
        {"a 24 by 24 room holds four", 60, 60, 30, 4},
        {"under 36 pixels a ball would start in the border", 30, 60, 3, 0},
    };
    for (const auto& c : cases) {
        std::srand(3);
        Game game(c.requested, Bitmap(c.w, c.h));
        const int placed = static_cast<int>(game.getBalls().size());
        EXPECT_LE(placed, c.atMost) << c.name;
        EXPECT_GE(placed, c.atMost == 0 ? 0 : 1) << c.name;
        // With no ball placed the body does not run, which matters because a failed level has no
        // landscape.
        for (const auto& ball : game.getBalls())
            EXPECT_EQ(game.getLandscape()->collide(ball.get()), nullptr) << c.name;
    }
}

struct ClickCase {
    const char* name;
    int dir;
    Rect first;
    Rect second;
};

// A click at (100, 150) lies in cell (8, 12), whose corner is (96, 144).
const ClickCase kClicks[] = {
    {"vertical", Mouse::kVertical, {97, 143, 108, 144}, {97, 145, 108, 147}},
    {"horizontal", Mouse::kHorizontal, {95, 145, 96, 156}, {97, 145, 98, 156}},
};

TEST(Game, ClickStartsTwoHalvesAtTheClickedCell) {
    for (const auto& c : kClicks) {
        Pointer pointer;
        // A right press ahead of the click turns the wall; without one it is vertical.
        if (c.dir == Mouse::kHorizontal) pointer.press(0, 0, 2);
        Game game(0, Bitmap(600, 400));
        step(game, pointer);
        pointer.click(100, 150);
        step(game, pointer);
        ASSERT_NE(game.getFirst(), nullptr) << c.name;
        ASSERT_NE(game.getSecond(), nullptr) << c.name;
        EXPECT_EQ(rectOf(game.getFirst()->getBox()), c.first) << c.name;
        EXPECT_EQ(rectOf(game.getSecond()->getBox()), c.second) << c.name;
        EXPECT_EQ(getpixel(game.getFirst()->getBox()->getPic()->getBitmap(), 0, 0),
                  Bitmap::makeColor(200, 0, 0));
        EXPECT_EQ(getpixel(game.getSecond()->getBox()->getPic()->getBitmap(), 0, 0),
                  Bitmap::makeColor(0, 0, 200));
    }
}

TEST(Game, IgnoresClicksOffTheMapRightPressesAndClicksWhileBothGrow) {
    Pointer pointer;
    Game game(0, Bitmap(600, 400));
    pointer.click(612, 100);  // the right border is off the map
    step(game, pointer);
    EXPECT_EQ(game.getFirst(), nullptr);
    pointer.press(300, 300, 2);
    step(game, pointer);
    EXPECT_EQ(game.getFirst(), nullptr) << "a right press changes nothing in the level";
    pointer.click(100, 150);
    step(game, pointer);
    ASSERT_NE(game.getFirst(), nullptr);
    EXPECT_EQ(game.getFirst()->getBox()->getY1(), 145) << "horizontal after the right press";
    const Rect first = rectOf(game.getFirst()->getBox());
    const Rect second = rectOf(game.getSecond()->getBox());
    pointer.click(400, 150);
    step(game, pointer);
    // Only the outer edge of each half moves, by one pixel a step. The parentheses keep the commas
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ(rectOf(game.getFirst()->getBox()),
              (Rect{first[0] - 1, first[1], first[2], first[3]}));
    EXPECT_EQ(rectOf(game.getSecond()->getBox()),
              (Rect{second[0], second[1], second[2] + 1, second[3]}));
    EXPECT_EQ(pointer.get()->getEvent().button, Mouse::kNoEvent) << "the click was used up";
}

TEST(Game, ClickActsWhereItWasMadeNotWhereThePointerIsAtTheStep) {
    Pointer pointer;
    Game game(0, Bitmap(600, 400));
    pointer.click(100, 150);
    // Game point (300, 300) is in cell (25, 25), so a step that read the live pointer would start
    // the wall there and not in cell (8, 12).
    mouse_x = 300 + kPlayfieldXPx;  // the pointer moved on before the step
    mouse_y = 300 + kPlayfieldYPx;
    step(game, pointer);
    // These are Allegro globals, so they are put back for the tests that follow.
    mouse_x = 0;
    mouse_y = 0;
    ASSERT_NE(game.getFirst(), nullptr);
    EXPECT_EQ(rectOf(game.getFirst()->getBox()), kClicks[0].first);
}

// Seed 5 puts the one ball at (583, 29), heading 225, far from the left part of the field.
class GameWithOneBall : public testing::Test {
protected:
    void SetUp() override {
        // The sequence of std::rand() depends on the C library. If the seed gives another ball,
        // the fatal assertions below end the test before its body runs.
        std::srand(5);
        game = std::make_unique<Game>(1, Bitmap(600, 400));
        ASSERT_EQ(ballAt(*game, 0)->getX1(), 583);
        ASSERT_EQ(ballAt(*game, 0)->getY1(), 29);
    }
    Pointer pointer;
    std::unique_ptr<Game> game;
};

TEST_F(GameWithOneBall, NewFirstHalfTouchingTheGrowingSecondDiesAtBirth) {
    // The cell's corner is at y 12, so the first half starts at 11 to 12, touching the top border,
    // and the second grows down from 13.
    pointer.click(100, 15);  // cell (8, 1): the first half reaches the border at once
    step(*game, pointer);
    EXPECT_FALSE(step(*game, pointer));
    EXPECT_EQ(game->getFirst(), nullptr);
    ASSERT_NE(game->getSecond(), nullptr);
    for (int i = 0; i < 10; ++i) step(*game, pointer);
    const Rect second = rectOf(game->getSecond()->getBox());

    // The second half began with its lower end at 15 and has grown for ten more steps, so it
    // reaches at least y 25. A new first half would start at 23 to 24 and meet it.
    pointer.click(100, 30);  // cell (8, 2), which the second half has grown into
    EXPECT_FALSE(step(*game, pointer)) << "no life lost";
    EXPECT_EQ(game->getFirst(), nullptr);
    ASSERT_NE(game->getSecond(), nullptr);
    EXPECT_EQ(game->getSecond()->getBox()->getY2(), second[3] + 1) << "only the second grows";

    pointer.click(100, 200);  // further down it does not touch
    step(*game, pointer);
    ASSERT_NE(game->getFirst(), nullptr);
    EXPECT_EQ(rectOf(game->getFirst()->getBox()), (Rect{97, 191, 108, 192}));
}

TEST_F(GameWithOneBall, ClickInAFilledCellCompletesAtTheNextStep) {
    pointer.click(5, 100);  // cell (0, 8) of the left border
    step(*game, pointer);
    ASSERT_NE(game->getFirst(), nullptr);
    ASSERT_NE(game->getSecond(), nullptr);
    EXPECT_FALSE(step(*game, pointer));
    EXPECT_EQ(game->getFirst(), nullptr);
    EXPECT_EQ(game->getSecond(), nullptr);
    // All 50 * 33 inner cells are still free, as the wall lay wholly in the border.
    EXPECT_EQ(game->getLandscape()->getFreeBoxes(), 1650);
}

TEST_F(GameWithOneBall, CompletedWallClosesTheSideWithoutTheBall) {
    pointer.click(40, 200);  // cell (3, 16), vertical
    bool lost = false;
    // The longer half grows from y 195 to the border at 408, about 213 steps. At 0.9 pixels a step
    // the ball covers less than 200 pixels in that time, too few to get from x 583 to the wall at
    // x 48.
    int steps = 0;
    step(*game, pointer);
    while ((game->getFirst() || game->getSecond()) && steps++ < 500) lost |= step(*game, pointer);
    EXPECT_FALSE(lost);
    const Grid text = gridText(*game->getLandscape());
    for (int r = 1; r <= 33; ++r) {
        EXPECT_EQ(text[r].substr(0, 5), "####.") << "row " << r;
    }
    // Columns 1 to 3 over 33 rows make 99 cells, which is 6 percent of 1650.
    EXPECT_EQ(game->getLandscape()->getFreeBoxes(), 1650 - 99);
    EXPECT_EQ(game->percentFilled(), 6);
}

TEST_F(GameWithOneBall, EventsTellStartedAndSolidHalvesAndTheShareClosedBesideTheWall) {
    pointer.click(40, 200);  // cell (3, 16), vertical
    step(*game, pointer);
    // Taking the events also clears them, so each call reports what happened since the one before.
    GameEvents events = game->takeEvents();
    EXPECT_EQ(events.wallsStarted, 1);
    EXPECT_EQ(events.halvesSolid, 0);
    while (game->getFirst() || game->getSecond()) step(*game, pointer);
    events = game->takeEvents();
    EXPECT_EQ(events.wallsStarted, 0);
    EXPECT_EQ(events.halvesSolid, 2);
    EXPECT_EQ(events.halvesBroken, 0);
    // The wall's own 33 cells are not counted; the two columns beside it are.
    EXPECT_DOUBLE_EQ(events.closedShare, 66.0 / 1650);

    pointer.click(5, 100);  // in the border: both halves turn solid at once, closing nothing
    step(*game, pointer);
    step(*game, pointer);
    events = game->takeEvents();
    EXPECT_EQ(events.wallsStarted, 1);
    EXPECT_EQ(events.halvesSolid, 2);
    EXPECT_EQ(events.closedShare, 0.0);
    events = game->takeEvents();
    EXPECT_EQ(events.halvesSolid + events.wallsStarted + events.halvesBroken, 0);
}

TEST(Game, BallTouchingOneHalfDestroysOnlyThatHalf) {
    std::srand(19);
    Game game(1, Bitmap(600, 400));
    const Ball* ball = ballAt(game, 0);
    ASSERT_EQ(ball->getX1(), 149);
    ASSERT_EQ(ball->getY1(), 200);
    ASSERT_EQ(ball->getHeading(), 45);  // down and right, toward the lower half
    Pointer pointer;
    pointer.click(150, 233);  // cell (12, 19), two rows below the ball, vertical
    step(game, pointer);

    // The ball's lower edge at 212 and the upper half's tip at 227 are 15 pixels apart and close
    // by about 1.6 a step, so 30 steps are ample.
    int lostAt = -1;
    for (int i = 0; i < 30 && lostAt < 0; ++i) {
        if (step(game, pointer)) lostAt = i;
    }
    ASSERT_GE(lostAt, 0);
    EXPECT_EQ(game.takeEvents().halvesBroken, 1);
    EXPECT_EQ(game.getFirst(), nullptr);
    ASSERT_NE(game.getSecond(), nullptr) << "the half the ball did not touch grows on";
    for (int i = 0; i < 500 && game.getSecond(); ++i) EXPECT_FALSE(step(game, pointer));
    EXPECT_EQ(game.getSecond(), nullptr);
    EXPECT_NE(game.getLandscape()->getMap(12, 33), nullptr) << "and completes";
}

TEST(Game, TwoHalvesLostToTwoBallsInOneStepReportOnce) {
    std::srand(23505);
    Game game(2, Bitmap(600, 400));
    Ball* upper = ballAt(game, 0);
    Ball* lower = ballAt(game, 1);
    ASSERT_EQ(rectOf(upper), (Rect{491, 52, 503, 64}));  // heading 45, down
    ASSERT_EQ(rectOf(lower), (Rect{491, 82, 503, 94}));  // heading 315, up
    Pointer pointer;
    // The corner of cell (41, 6) is at y 72, so the tips start at 71 and 75. Each is 7 pixels from
    // its ball, whose near edges are at 64 and 82, and both gaps close in the same step.
    pointer.click(497, 73);
    step(game, pointer);

    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(game.getFirst(), nullptr);
        ASSERT_NE(game.getSecond(), nullptr);
        // Where the halves will be once grown in the next step.
        const Box* f = game.getFirst()->getBox();
        const Box* s = game.getSecond()->getBox();
        // The coordinates are taken before the step, because both halves are gone after the hit.
        // With them the checks below can tell which ball met which half.
        Box up(f->getX1(), f->getY1() - 1, f->getX2(), f->getY2(), nullptr);
        Box down(s->getX1(), s->getY1(), s->getX2(), s->getY2() + 1, nullptr);
        if (!step(game, pointer)) continue;
        EXPECT_TRUE(upper->collide(&up) && !upper->collide(&down));
        EXPECT_TRUE(lower->collide(&down) && !lower->collide(&up));
        EXPECT_EQ(game.getFirst(), nullptr);
        EXPECT_EQ(game.getSecond(), nullptr);
        EXPECT_EQ(game.takeEvents().halvesBroken, 2);
        return;
    }
    FAIL() << "no half was touched";
}

TEST(Game, BallsThatMeetBounceInTheSameStep) {
    std::srand(24);
    Game game(2, Bitmap(600, 400));
    Ball* a = ballAt(game, 0);
    Ball* b = ballAt(game, 1);
    ASSERT_EQ(a->getHeading(), 45);
    ASSERT_EQ(b->getHeading(), 135);
    Pointer pointer;
    for (int i = 0; i < 75; ++i) step(game, pointer);
    ASSERT_FALSE(a->collide(b));
    ASSERT_EQ(a->getHeading(), 45) << "no wall met on the way";
    step(game, pointer);
    // Heading 45 goes down and right, 135 down and left. The balls meet side on, so they swap
    // their horizontal direction and both keep moving down.
    EXPECT_EQ(a->getHeading(), 135);
    EXPECT_EQ(b->getHeading(), 45);
    EXPECT_FALSE(a->collide(b));
}

TEST(Game, DrawsGridBallsAndHalves) {
    std::srand(5);
    Game game(1, Bitmap(600, 400));
    Pointer pointer;
    pointer.click(100, 150);
    step(game, pointer);
    Bitmap target(600, 460);
    game.Draw(&target);
    const Ball* ball = ballAt(game, 0);
    EXPECT_EQ(getpixel(target.getBitmap(), ball->getX1() + 6, ball->getY1() + 6),
              makecol(255, 255, 255));
    // The halves cover y 143 to 144 and 145 to 147, so each of these two points lies in one of
    // them.
    EXPECT_EQ(getpixel(target.getBitmap(), 100, 143), Bitmap::makeColor(200, 0, 0));
    EXPECT_EQ(getpixel(target.getBitmap(), 100, 146), Bitmap::makeColor(0, 0, 200));
    EXPECT_EQ(getpixel(target.getBitmap(), 305, 305), Bitmap::makeColor(148, 153, 128))
        << "empty cell (25, 25)";
}

}  // namespace
