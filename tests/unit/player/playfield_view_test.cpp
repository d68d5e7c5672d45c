/*
 * Draws real levels into memory, reads the picture back with PlayfieldView and compares the result
 * with the game's own state. Cells become text grids, while balls and growing halves become sorted
 * lists in playfield coordinates, so both sides compare with plain equality. The table of levels
 * covers ordinary frames, and the single tests cover a screen without a playfield, text blended
 * over the balls and a pointer picture whose pixels are marked as hidden. No step may run between
 * drawing a frame and comparing it, or the game would have moved on from the picture.
 */
#include "player/playfield_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "frames.h"

namespace {

struct Click {
    int col, row;
    bool vertical;
    int stepsAfter;
};

struct LevelCase {
    const char* name;
    const char* picture;
    unsigned seed;
    int balls;
    std::vector<Click> clicks;
    size_t growingHalves;  // that the clicks leave, as a check of the case itself
};

void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }

// The outermost ring of cells is left out. One line of text per row makes a failed comparison show
// where the grids differ.
std::string cellsText(const Game& game) {
    const Landscape& grid = *game.getLandscape();
    std::string text;
    for (int r = 1; r < grid.getMapHeight() - 1; ++r) {
        for (int c = 1; c < grid.getMapWidth() - 1; ++c) text += grid.getMap(c, r) ? '#' : '.';
        text += '\n';
    }
    return text;
}

std::string cellsText(const PlayfieldView& view) {
    std::string text;
    for (int r = 1; r < view.rows() - 1; ++r) {
        // The view reports empty cells where the game's map reports filled ones, so the two
        // characters swap places.
        for (int c = 1; c < view.columns() - 1; ++c) text += view.isEmpty(c, r) ? '.' : '#';
        text += '\n';
    }
    return text;
}

using Corner = std::pair<int, int>;

// Neither side promises an order of its balls, so both lists are sorted before comparing. Two
// balls on the same corner still count twice.
std::vector<Corner> sorted(std::vector<Corner> corners) {
    std::sort(corners.begin(), corners.end());
    return corners;
}

std::vector<Corner> ballsOf(const Game& game) {
    std::vector<Corner> corners;
    for (const auto& ball : game.getBalls()) corners.push_back({ball->getX1(), ball->getY1()});
    return sorted(corners);
}

std::vector<Corner> ballsOf(const PlayfieldView& view) {
    std::vector<Corner> corners;
    for (const SeenBall& ball : view.balls()) corners.push_back({ball.x, ball.y});
    return sorted(corners);
}

// The pixels a growing half covers on the window, cut at its right edge.
std::vector<std::array<int, 5>> halvesOf(const Game& game) {
    std::vector<std::array<int, 5>> halves;
    // The window's last pixel column, counted from the playfield's origin as the boxes are.
    const int right = kWindowWidthPx - PlayfieldView::kOriginXPx - 1;
    for (const Mover* half : {game.getFirst(), game.getSecond()})
        if (half) {
            // The game's x2 and y2 lie one past the last pixel compared here, while the view's are
            // inclusive, hence the - 1. A half with x1 = 100 and x2 = 112 is expected as 100 to
            // 111. The fifth number is 1 for the first half and must agree with the red flag the
            // view reports.
            const Box* b = half->getBox();
            halves.push_back({b->getX1(), b->getY1(), std::min(b->getX2() - 1, right),
                              b->getY2() - 1, half == game.getFirst()});
        }
    std::sort(halves.begin(), halves.end());
    return halves;
}

std::vector<std::array<int, 5>> halvesOf(const PlayfieldView& view) {
    std::vector<std::array<int, 5>> halves;
    for (const SeenWall& w : view.growing()) halves.push_back({w.x1, w.y1, w.x2, w.y2, w.red});
    std::sort(halves.begin(), halves.end());
    return halves;
}

class PlayfieldViewTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(PlayfieldViewTest, ReadsWhatTheLevelDrew) {
    const LevelCase& c = GetParam();
    // Seeded before the game is built, so that what it takes from rand() repeats on every run.
    std::srand(c.seed);
    Game game(c.balls, Bitmap(picturePath(c.picture).c_str()));
    ASSERT_FALSE(game.error());
    Pointer pointer;
    for (const Click& click : c.clicks) {
        pointer.wall(click.col, click.row, click.vertical);
        for (int i = 0; i < click.stepsAfter; ++i) step(game, pointer);
    }
    // Guards the case itself: if a half had already finished or broken, the comparison below would
    // pass without testing growing walls.
    ASSERT_EQ(halvesOf(game).size(), c.growingHalves);
    Frame frame;
    const PlayfieldView view = PlayfieldView::read(imageOf(frame.draw(game)));

    // Fatal, since sizes, cells and balls mean nothing without a playfield.
    ASSERT_TRUE(view.found());
    EXPECT_EQ(view.columns(), game.getLandscape()->getMapWidth());
    EXPECT_EQ(view.rows(), game.getLandscape()->getMapHeight());
    EXPECT_EQ(cellsText(view), cellsText(game));
    EXPECT_EQ(view.percentFilled(), game.percentFilled());
    EXPECT_EQ(ballsOf(view), ballsOf(game));
    EXPECT_EQ(halvesOf(view), halvesOf(game));
}

// Clicks followed by 700 or 900 steps are there to leave finished walls. The last click of a case
// gets only 33 to 60 steps, which leaves both its halves growing, hence the 2.
INSTANTIATE_TEST_SUITE_P(
    Levels, PlayfieldViewTest,
    ::testing::Values(
        LevelCase{"a_fresh_level", "aurora.png", 1, 1, {}, 0},
        LevelCase{"walls_closed_and_two_growing", "glass.png", 7, 3,
                  {{20, 5, true, 700}, {35, 25, false, 700}, {12, 12, true, 40}}, 2},
        LevelCase{"a_large_picture_shrunk", "nebula.png", 11, 5,
                  {{40, 30, false, 900}, {8, 8, true, 900}, {25, 3, false, 60}}, 2},
        LevelCase{"a_growing_wall_cut_at_the_window_edge", "mandelbrot.pcx", 3, 2,
                  {{48, 17, false, 33}}, 2}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

TEST(PlayfieldView, SeesNoPlayfieldOnAPlainScreen) {
    Bitmap menu(kWindowWidthPx, kWindowHeightPx);
    menu.fill(Bitmap::makeColor(kBackgroundRgb));
    // A bright box on the background must not be enough to pass for a playfield.
    menu.rectangleFill(100, 100, 200, 120, Bitmap::makeColor(255, 255, 255));
    EXPECT_FALSE(PlayfieldView::read(imageOf(menu)).found());
}

// The game lays fading texts over the playfield; the tiles and balls under them still
// read as tiles and balls.
TEST(PlayfieldView, SeesThroughAFadingText) {
    const GameFontFile file;
    ASSERT_NE(file.font(), nullptr);
    std::srand(5);
    Game game(4, Bitmap(picturePath("marble.png").c_str()));
    Frame frame;
    Bitmap& back = frame.draw(game);
    const char* text = "Tuesdays don't start much worse than this.";
    for (const auto& ball : game.getBalls()) {
        Bitmap sprite(text_length(file.font(), text), text_height(file.font()));
        // The sprite starts out in the mask colour so that only the letters are blended over the
        // frame.
        sprite.fill(Bitmap::kMaskColor);
        sprite.printf(0, 0, Bitmap::makeColor(250, 240, 255), file.font(), "%s", text);
        // An alpha of 244 out of 255 leaves only about 4% of the picture under a letter, so the
        // text is close to its strongest.
        set_trans_blender(0, 0, 0, 244);
        // Starting 20 pixels left of the ball and level with its top makes the letters run across
        // it.
        sprite.drawTrans(ball->getX1() + PlayfieldView::kOriginXPx - 20,
                         ball->getY1() + PlayfieldView::kOriginYPx, &back);
    }
    const PlayfieldView view = PlayfieldView::read(imageOf(back));
    EXPECT_EQ(cellsText(view), cellsText(game));
    EXPECT_EQ(ballsOf(view), ballsOf(game));
}

// The pointer's picture lies over the playfield; told which pixels it covers, the
// reader takes no ball or wall from it.
TEST(PlayfieldView, LeavesOutThePixelsItIsToldAreHidden) {
    std::srand(9);
    Game game(1, Bitmap(picturePath("julia.tga").c_str()));
    Frame frame;
    Bitmap& back = frame.draw(game);
    Bitmap pointer((std::string(GAME_DATA_ROOT) + "/mice/vert.bmp").c_str());
    ASSERT_FALSE(pointer.getError());
    const Box* ball = game.getBalls()[0].get();
    // Beside the ball, half over its row of cells.
    const int x = ball->getX1() + PlayfieldView::kOriginXPx +
                  (ball->getX1() < 300 ? 40 : -60);
    const int y = ball->getY1() + PlayfieldView::kOriginYPx - 10;
    pointer.draw(x, y, &back);
    const Image image = imageOf(back);
    // One flag per window pixel, row after row like Image::pixels; 1 means covered by the pointer.
    std::vector<char> hidden(image.pixels.size(), 0);
    const Image sprite = imageOf(pointer);
    // Magenta is Allegro's transparent colour, so those sprite pixels show the playfield and stay
    // unmarked. The position chosen above has to keep the whole sprite inside the frame, as the
    // index is not checked.
    for (int sy = 0; sy < sprite.height; ++sy)
        for (int sx = 0; sx < sprite.width; ++sx)
            if (!nearColor(sprite.at(sx, sy), {255, 0, 255}, 0))
                hidden[static_cast<size_t>(y + sy) * image.width + x + sx] = 1;

    const PlayfieldView view = PlayfieldView::read(image, hidden);
    EXPECT_EQ(cellsText(view), cellsText(game));
    EXPECT_EQ(ballsOf(view), ballsOf(game));
    // No wall was clicked, so a growing one could only have come from the pointer's picture.
    EXPECT_TRUE(view.growing().empty());
}

}  // namespace
