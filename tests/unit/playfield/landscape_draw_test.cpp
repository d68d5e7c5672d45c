// The grid's drawing against the plain cell-by-cell drawing, whole frames pixel for
// pixel, after seeded random closings.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "playfield/clicks.h"
#include "playfield/mouse.h"
#include "grid_text.h"
#include "playfield/game.h"
#include "playfield/landscape.h"

namespace {

// Every cell in scan order: an empty cell as a tile from (c, r) * size to (c + 1, r + 1)
// * size, both corners included, with a grey outline; an interior wall cell as its block
// of the picture, blitted through a sub-surface; a border cell not at all.
void drawCellByCell(const Landscape& grid, const Bitmap& picture, Bitmap* target) {
    const int s = grid.getSize();
    const int grey = Bitmap::makeColor(128, 128, 128);
    for (int r = 0; r < grid.getMapHeight(); ++r) {
        for (int c = 0; c < grid.getMapWidth(); ++c) {
            const int x = c * s, y = r * s;
            if (!grid.getMap(c, r)) {
                target->rectangleFill(x, y, x + s, y + s,
                                      Bitmap::makeColor(c % 50 - r % 20 + 128, r % 50 + 128,
                                                        (r + c) % 50 + 128));
                target->rectangle(x, y, x + s, y + s, grey);
            } else if (r > 0 && r < grid.getMapHeight() - 1 && c > 0 &&
                       c < grid.getMapWidth() - 1) {
                Bitmap block(picture, (c - 1) * s, (r - 1) * s, s, s);
                block.Blit(x, y, target);
            }
        }
    }
}

Bitmap noise(int width, int height, unsigned seed) {
    Bitmap bitmap(width, height);
    std::mt19937 rng(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<uint16_t*>(bitmap.getBitmap()->line[y]);
        for (int x = 0; x < width; ++x) line[x] = static_cast<uint16_t>(rng());
    }
    return bitmap;
}

testing::AssertionResult sameFrame(const Bitmap& expected, const Bitmap& actual) {
    const BITMAP* e = expected.getBitmap();
    const BITMAP* a = actual.getBitmap();
    for (int y = 0; y < e->h; ++y) {
        if (std::memcmp(e->line[y], a->line[y], e->w * sizeof(uint16_t)) == 0) continue;
        int x = 0;
        while (getpixel(expected.getBitmap(), x, y) == getpixel(actual.getBitmap(), x, y)) ++x;
        return testing::AssertionFailure()
               << "first differs at (" << x << ", " << y << "): expected "
               << getpixel(expected.getBitmap(), x, y) << ", drawn "
               << getpixel(actual.getBitmap(), x, y);
    }
    return testing::AssertionSuccess();
}

// Where a frame goes: a view (a sub-surface, clipped at its edges) of a larger buffer
// that starts out as noise. Whole buffers are compared, so a pixel drawn outside the
// view, or one the drawing should have left alone, shows as well.
struct Target {
    const char* name;
    int width, height;  // of the buffer; 0 for the grid's own size
    int viewX, viewY, viewWidth, viewHeight;  // 0 width or height: to the buffer's edge
};

const Target kTargets[] = {
    {"the grid's size", 0, 0, 0, 0, 0, 0},
    {"the shell's playfield view", kScreenWidthPx, kScreenHeightPx, kPlayfieldXPx, kPlayfieldYPx,
     kPlayfieldWidthPx, kPlayfieldShownHeightPx},
    {"a small window", 100, 90, 7, 5, 60, 50},
};

constexpr int kNoiseWidth = 640;  // at least as large as any buffer
constexpr int kNoiseHeight = 480;

// Draws the frame both ways into the same kind of target, each over the same corner of
// background, and compares the buffers.
template <typename DrawFast, typename DrawPlain>
testing::AssertionResult framesMatch(const Target& target, int gridWidth, int gridHeight,
                                     const Bitmap& background, DrawFast drawFast,
                                     DrawPlain drawPlain) {
    const int w = target.width ? target.width : gridWidth;
    const int h = target.height ? target.height : gridHeight;
    const int viewWidth = target.viewWidth ? target.viewWidth : w;
    const int viewHeight = target.viewHeight ? target.viewHeight : h;
    const Bitmap corner(background, 0, 0, w, h);
    Bitmap fast(corner), plain(corner);
    {
        Bitmap fastView(fast, target.viewX, target.viewY, viewWidth, viewHeight);
        Bitmap plainView(plain, target.viewX, target.viewY, viewWidth, viewHeight);
        drawFast(&fastView);
        drawPlain(&plainView);
    }
    return sameFrame(plain, fast) << " in " << target.name;
}

// A wall as the game completes one: through a cell, up and down (or left and right) as
// far as the nearest wall cells, one pixel in from the cell's left (or top) edge.
Box* wallThrough(const Landscape& grid, int col, int row, bool vertical) {
    const int dc = vertical ? 0 : 1, dr = vertical ? 1 : 0;
    int c1 = col, r1 = row, c2 = col, r2 = row;
    while (c1 - dc >= 0 && r1 - dr >= 0 && !grid.getMap(c1 - dc, r1 - dr)) c1 -= dc, r1 -= dr;
    while (c2 + dc < grid.getMapWidth() && r2 + dr < grid.getMapHeight() &&
           !grid.getMap(c2 + dc, r2 + dr))
        c2 += dc, r2 += dr;
    return new Box(c1 * kCell + 1, r1 * kCell + 1, (c2 + 1) * kCell, (r2 + 1) * kCell, nullptr);
}

struct PictureCase {
    const char* name;
    int width, height;
};

TEST(LandscapeDraw, MatchesTheCellByCellDrawingAfterRandomClosings) {
    const PictureCase pictures[] = {
        {"52 by 35 cells", 600, 400},
        {"sizes not a multiple of the cell", 133, 97},
        {"one interior column", 12, 25},
        {"lower than a cell: no interior", 250, 11},
    };
    constexpr int kClosings = 20;
    const Bitmap background = noise(kNoiseWidth, kNoiseHeight, 0);
    for (const PictureCase& pic : pictures) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            Bitmap picture = noise(pic.width, pic.height, seed);
            Landscape grid(kCell, &picture);
            const int cols = grid.getMapWidth(), rows = grid.getMapHeight();
            std::mt19937 rng(seed);
            auto below = [&](int n) { return static_cast<int>(rng() % n); };

            std::vector<std::unique_ptr<Box>> owned;
            std::vector<Box*> balls;
            for (int i = 0; i < 4; ++i) {
                const int x = below(cols * kCell), y = below(rows * kCell);
                owned.push_back(std::make_unique<Box>(x, y, x + 12, y + 12, nullptr));
                balls.push_back(owned.back().get());
            }

            // The first frame comes after a few closings, later ones after one or more.
            int nextFrame = below(4);
            for (int closing = 0; closing <= kClosings; ++closing) {
                if (closing > 0) {
                    grid.addBox(wallThrough(grid, below(cols), below(rows), below(2)));
                    grid.renegotiate(balls);
                }
                if (closing < nextFrame) continue;
                nextFrame = closing + 1 + below(2);
                const Target& target = kTargets[below(3)];
                ASSERT_TRUE(framesMatch(
                    target, cols * kCell, rows * kCell, background,
                    [&](Bitmap* view) { grid.draw(view); },
                    [&](Bitmap* view) { drawCellByCell(grid, picture, view); }))
                    << pic.name << ", seed " << seed << ", after closing " << closing;
            }
        }
    }
}

TEST(LandscapeDraw, GameFramesAreTheGridThenBallsThenHalves) {
    std::srand(3);
    const Bitmap picture = noise(600, 400, 3);
    const Bitmap background = noise(kNoiseWidth, kNoiseHeight, 0);
    Game game(4, Bitmap(picture));
    testing::internal::CaptureStdout();  // the pointer pictures are not in the test folder
    Mouse mouse;
    testing::internal::GetCapturedStdout();
    struct OwnPointerBack {
        ~OwnPointerBack() { set_mouse_sprite(nullptr); }
    } beforeTheMouseGoes;
    std::mt19937 rng(3);

    for (int step = 1; step <= 1500; ++step) {
        if (step % 40 == 0) {
            const int x = static_cast<int>(rng() % kScreenWidthPx);
            const int y = static_cast<int>(rng() % kScreenHeightPx);
            clickAt(mouse, x, y, rng() % 3 ? 1 : 2);
        }
        game.runGame(&mouse, kPlayfieldXPx, kPlayfieldYPx);
        if (step % 100 != 0) continue;
        ASSERT_TRUE(framesMatch(
            kTargets[1], 0, 0, background, [&](Bitmap* view) { game.Draw(view); },
            [&](Bitmap* view) {
                drawCellByCell(*game.getLandscape(), picture, view);
                for (const auto& ball : game.getBalls()) ball->draw(view);
                if (game.getFirst()) game.getFirst()->getBox()->draw(view);
                if (game.getSecond()) game.getSecond()->getBox()->draw(view);
            }))
            << "step " << step;
    }
    EXPECT_GT(game.percentFilled(), 0) << "some closings were drawn";
}

}  // namespace
