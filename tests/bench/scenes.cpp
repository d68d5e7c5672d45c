#include "scenes.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "draw/bitmap.h"
#include "playfield/clicks.h"
#include "playfield/mouse.h"
#include "playfield/ball.h"
#include "playfield/game.h"
#include "playfield/landscape.h"

namespace {

constexpr int kCellPx = 12;
constexpr int kPictureWidthPx = 600;  // a 52 by 35 grid
constexpr int kPictureHeightPx = 400;


[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench: %s\n", what);
    std::abort();
}

// Owns a Mouse and hands the library its pointer picture back before the Mouse goes.
class Pointer {
public:
    Pointer() : mouse(std::make_unique<Mouse>()) {}
    ~Pointer() { set_mouse_sprite(nullptr); }
    Mouse* get() { return mouse.get(); }
    // A left press and release somewhere in the middle of the grid.
    void click() { clickAt(*mouse, kPictureWidthPx / 2, kPictureHeightPx / 2, 1); }

private:
    std::unique_ptr<Mouse> mouse;
};

std::unique_ptr<Game> newLevel(int balls) {
    std::srand(balls);
    auto game = std::make_unique<Game>(balls, Bitmap(kPictureWidthPx, kPictureHeightPx));
    if (game->error()) fail("the level's picture could not be made");
    return game;
}

// Without balls the first wall completed closes off the whole grid.
void fillAll(Game& game, Pointer& pointer) {
    pointer.click();
    game.runGame(pointer.get(), 0, 0);
    for (int step = 0; step < 1000 && (game.getFirst() || game.getSecond()); ++step)
        game.runGame(pointer.get(), 0, 0);
    if (game.percentFilled() != 100) fail("the grid did not fill");
}

class StepScene : public Scene {
public:
    explicit StepScene(int level) : game(newLevel(level)) {}
    void run() override { game->runGame(pointer.get(), kPlayfieldXPx, kPlayfieldYPx); }

private:
    Pointer pointer;
    std::unique_ptr<Game> game;
};

// Walls and balls on a fresh 52 by 35 grid, then one wall closing.
class ClosingScene : public Scene {
public:
    using Setup = std::function<void(Landscape&, std::vector<Box*>&)>;
    ClosingScene(std::vector<std::pair<int, int>> ballCorners, Setup setup, Box wall)
        : picture(kPictureWidthPx, kPictureHeightPx), setup(std::move(setup)), wall(wall) {
        for (const auto& [x, y] : ballCorners) {
            balls.push_back(std::make_unique<Ball>(x, y, 45, 0.9, 12));
            ballList.push_back(balls.back().get());
        }
    }
    void prepare() override {
        grid = std::make_unique<Landscape>(kCellPx, &picture);
        setup(*grid, ballList);
    }
    void run() override {
        grid->addBox(new Box(wall));
        grid->renegotiate(ballList);
    }

private:
    Bitmap picture;
    Setup setup;
    Box wall;
    std::vector<std::unique_ptr<Ball>> balls;
    std::vector<Box*> ballList;
    std::unique_ptr<Landscape> grid;
};

void nothing(Landscape&, std::vector<Box*>&) {}

// The columns 1 to 25 filled: the wall at column 26 with the ball to its right.
void leftHalfFilled(Landscape& grid, std::vector<Box*>& balls) {
    grid.addBox(new Box(313, 11, 324, 408, nullptr));
    grid.renegotiate(balls);
}

constexpr int kFragmentBalls = 10;
constexpr unsigned kFragmentSeed = 6;

// Balls spread over the grid, away from the middle column.
std::vector<std::pair<int, int>> spreadBalls() {
    std::mt19937 rng(kFragmentSeed);
    std::vector<std::pair<int, int>> corners;
    while (static_cast<int>(corners.size()) < kFragmentBalls) {
        const int x = 24 + static_cast<int>(rng() % 564);
        const int y = 24 + static_cast<int>(rng() % 360);
        if (x + 12 < 300 || x > 336) corners.emplace_back(x, y);
    }
    return corners;
}

// One interior cell in four made wall at random, none under a ball, then a closing
// that fills the pockets without a ball: many small wall boxes and many areas.
void scatteredWalls(Landscape& grid, std::vector<Box*>& balls) {
    std::mt19937 rng(kFragmentSeed);
    for (int row = 1; row < grid.getMapHeight() - 1; ++row) {
        for (int col = 1; col < grid.getMapWidth() - 1; ++col) {
            if (rng() % 4 != 0) continue;
            Box cell(col * kCellPx, row * kCellPx, (col + 1) * kCellPx, (row + 1) * kCellPx,
                     nullptr);
            bool underBall = false;
            for (Box* ball : balls) underBall = underBall || cell.collide(ball);
            if (!underBall) grid.addBox(new Box(cell));
        }
    }
    grid.renegotiate(balls);
}

// Game::Draw into the shell's playfield view: a 610 by 450 window of the back buffer,
// which cuts the 624-pixel grid at the right.
class DrawScene : public Scene {
public:
    enum class Kind {
        Empty,      // a level as it starts, drawn before
        Filled,     // every interior cell filled, drawn before
        FirstDraw,  // a new level's first frame
        RevealAll,  // the first frame after a closing filled the whole grid
    };
    explicit DrawScene(Kind kind)
        : kind(kind), back(kScreenWidthPx, kScreenHeightPx),
          view(back, kPlayfieldXPx, kPlayfieldYPx, kPlayfieldWidthPx, kPlayfieldHeightPx) {
        game = newLevel(kind == Kind::Empty || kind == Kind::FirstDraw ? 1 : 0);
        if (kind == Kind::Filled) fillAll(*game, pointer);
        game->Draw(&view);
    }
    void prepare() override {
        if (kind == Kind::FirstDraw) {
            game = newLevel(1);
        } else if (kind == Kind::RevealAll) {
            game = newLevel(0);
            game->Draw(&view);
            fillAll(*game, pointer);
        }
    }
    void run() override { game->Draw(&view); }

private:
    Kind kind;
    Pointer pointer;
    Bitmap back;
    Bitmap view;
    std::unique_ptr<Game> game;
};

template <typename T, typename... Args>
std::function<std::unique_ptr<Scene>()> maker(Args... args) {
    return [=] { return std::make_unique<T>(args...); };
}

}  // namespace

const std::vector<SceneEntry>& scenes() {
    using Kind = DrawScene::Kind;
    static const std::vector<SceneEntry> all = {
        {"step/level1", false, maker<StepScene>(1)},
        {"step/level10", false, maker<StepScene>(10)},
        {"step/level40", false, maker<StepScene>(40)},
        {"closing/fresh", true,
         maker<ClosingScene>(std::vector<std::pair<int, int>>{{300, 200}},
                             ClosingScene::Setup(nothing), Box(121, 11, 132, 408, nullptr))},
        {"closing/half_filled", true,
         maker<ClosingScene>(std::vector<std::pair<int, int>>{{450, 200}},
                             ClosingScene::Setup(leftHalfFilled),
                             Box(324, 241, 612, 252, nullptr))},
        {"closing/fragmented", true,
         maker<ClosingScene>(spreadBalls(), ClosingScene::Setup(scatteredWalls),
                             Box(313, 11, 324, 408, nullptr))},
        {"draw/empty", false, maker<DrawScene>(Kind::Empty)},
        {"draw/filled", false, maker<DrawScene>(Kind::Filled)},
        {"draw/first_frame", true, maker<DrawScene>(Kind::FirstDraw)},
        {"draw/reveal_all", true, maker<DrawScene>(Kind::RevealAll)},
    };
    return all;
}

bool startBench() {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
    set_color_depth(16);
    _rgb_r_shift_16 = 11;
    _rgb_g_shift_16 = 5;
    _rgb_b_shift_16 = 0;
    return chdir(GAME_DATA_ROOT) == 0;
}
