#include "playfield/game.h"

#include "playfield/funcs.h"

Game::Game(int balls, Bitmap source)
    : picture(std::make_unique<Bitmap>(source, kPictureMaxWidthPx, kPictureMaxHeightPx)),
      first(nullptr),
      second(nullptr),
      // A grid under 3 by 3 inner cells has no room for a wall between two areas, so
      // such a level could never be finished.
      failed(source.getError() || picture->getError() ||
             picture->getWidth() / kCellPx < kMinInnerCells ||
             picture->getHeight() / kCellPx < kMinInnerCells) {
    if (!failed) init(balls);
}

Game::~Game() {
    // The grid borrows the picture, so it goes first.
    landscape.reset();
    picture.reset();
    ballList.clear();
    balls.clear();
    delete first;
    delete second;
}

void Game::init(int ballCount) {
    landscape = std::make_unique<Landscape>(kCellPx, picture.get());
    ballList.clear();
    balls.clear();
    makeBalls(ballCount);
    delete first;
    delete second;
    first = nullptr;
    second = nullptr;
}

void Game::makeBalls(int n) {
    const int spanX = landscape->getWidth() - 2 * kBallMarginPx;
    const int spanY = landscape->getHeight() - 2 * kBallMarginPx;
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<Ball> ball;
        for (int tries = 0; tries < kPlacementTries && !ball; ++tries) {
            const int x = rnd(spanX) + kBallMarginPx;
            const int y = rnd(spanY) + kBallMarginPx;
            const int heading = rnd(4) * 90 + 45;
            ball = std::make_unique<Ball>(x, y, heading, kBallSpeedPxPerStep, kBallDiameterPx);
            for (Box* placed : ballList) {
                if (placed->collide(ball.get())) {
                    ball.reset();
                    break;
                }
            }
            // Only a picture under 36 pixels brings the border this close; a ball there
            // would start inside the wall.
            if (ball && landscape->collide(ball.get())) ball.reset();
        }
        if (!ball) return;
        ballList.push_back(ball.get());
        balls.push_back(std::move(ball));
    }
}

int Game::percentFilled() const { return landscape ? landscape->percentFilled() : 0; }

void Game::handleMover(Mover** slot) {
    Mover* half = *slot;
    if (!half) return;
    half->move();
    const int col = landscape->getMapX(half->getXFront());
    const int row = landscape->getMapY(half->getYFront());
    if (!landscape->getMap(col, row)) return;
    landscape->addBox(new Box(*half->getBox()));
    landscape->renegotiate(ballList);
    delete half;
    *slot = nullptr;
}

bool Game::runGame(Mouse* mouse, int offsetX, int offsetY) {
    if (failed) return false;

    handleMover(&first);
    handleMover(&second);

    bool lostLife = false;
    for (const auto& ball : balls) {
        ball->move();
        for (Mover** slot : {&first, &second}) {
            if (*slot && ball->collide((*slot)->getBox())) {
                delete *slot;
                *slot = nullptr;
                lostLife = true;
            }
        }
        ball->bounceOffWalls(*landscape);
    }

    // Each ball's square is read once; a bounce moves only the two balls of its pair, so
    // only theirs are read again.
    ballSquares.clear();
    for (const auto& ball : balls) ballSquares.push_back(extentOf(*ball));
    const size_t count = balls.size();
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = 0; j < count; ++j) {
            if (i == j || !touches(ballSquares[i], ballSquares[j])) continue;
            Ball& a = *balls[i];
            Ball& b = *balls[j];
            Box snapA(a);
            Box snapB(b);
            a.collision(&snapB, landscape.get());
            b.collision(&snapA, landscape.get());
            ballSquares[i] = extentOf(a);
            ballSquares[j] = extentOf(b);
        }
    }

    const int event = mouse->getEvent();
    if (event != Mouse::kNoEvent) {
        const int px = mouse->getX() - offsetX;
        const int py = mouse->getY() - offsetY;
        if (event == Mouse::kLeftPress && landscape->onMap(px, py)) startHalves(mouse, px, py);
    }
    return lostLife;
}

void Game::startHalves(Mouse* mouse, int px, int py) {
    const int cx = landscape->getCoordX(px);
    const int cy = landscape->getCoordY(py);
    const int s = landscape->getSize();
    const int red = Bitmap::makeColor(200, 0, 0);
    const int blue = Bitmap::makeColor(0, 0, 200);

    if (!first) {
        if (mouse->getDir() == Mouse::kVertical)
            first = new Mover(cx + 1, cy - 1, cx + s, cy, Mover::kUp, red);
        else if (mouse->getDir() == Mouse::kHorizontal)
            first = new Mover(cx - 1, cy + 1, cx, cy + s, Mover::kLeft, red);
        if (first && second && second->getBox()->collide(first->getBox())) {
            delete first;
            first = nullptr;
        }
    }
    if (!second) {
        if (mouse->getDir() == Mouse::kVertical)
            second = new Mover(cx + 1, cy + 1, cx + s, cy + 3, Mover::kDown, blue);
        else if (mouse->getDir() == Mouse::kHorizontal)
            second = new Mover(cx + 1, cy + 1, cx + 2, cy + s, Mover::kRight, blue);
        if (second && first && first->getBox()->collide(second->getBox())) {
            delete second;
            second = nullptr;
        }
    }
}

void Game::Draw(Bitmap* dest) {
    if (!landscape) return;
    landscape->draw(dest);
    for (Box* ball : ballList) ball->draw(dest);
    if (first) first->getBox()->draw(dest);
    if (second) second->getBox()->draw(dest);
}
