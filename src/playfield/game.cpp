/*
 * Advances one level step by step. Each step grows the halves first, then moves the balls, which
 * may break a half or bounce off walls, then bounces balls off each other, and last lets a left
 * press start new halves. A half that reaches a wall becomes a box of the landscape, which then
 * closes areas without balls. Events pile up across steps until they are taken.
 */
#include "playfield/game.h"

#include "playfield/funcs.h"

// Members initialise in declaration order, so picture must stay declared before failed, which
// inspects it. A fitted width of 35 pixels gives 35 / 12 = 2 inner cells and fails; 36 gives 3 and
// passes.
Game::Game(int balls, Bitmap source)
    : picture(std::make_unique<Bitmap>(source, kPictureMaxWidthPx, kPictureMaxHeightPx)),
      // A grid under 3 by 3 inner cells has no room for a wall between two areas, so
      // such a level could never be finished.
      failed(source.getError() || picture->getError() ||
             picture->getWidth() < kPictureMinPx || picture->getHeight() < kPictureMinPx) {
    if (!failed) init(balls);
}

void Game::init(int ballCount) {
    // The new grid must exist before makeBalls, which takes its ranges from it and tests each ball
    // against its walls.
    landscape = std::make_unique<Landscape>(kCellPx, picture.get());
    balls.clear();
    makeBalls(ballCount);
    first.reset();
    second.reset();
}

void Game::makeBalls(int n) {
    // When the margins use up the whole width, rnd gets a value of 0 or less and returns 0, so x
    // is simply 24.
    const int spanX = landscape->getWidth() - 2 * kBallMarginPx;
    const int spanY = landscape->getHeight() - 2 * kBallMarginPx;
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<Ball> ball;
        for (int tries = 0; tries < kPlacementTries && !ball; ++tries) {
            const int x = rnd(spanX) + kBallMarginPx;
            const int y = rnd(spanY) + kBallMarginPx;
            const int heading = rnd(4) * 90 + 45;
            ball = std::make_unique<Ball>(x, y, heading, kBallSpeedPxPerStep, kBallDiameterPx);
            for (const auto& placed : balls) {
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
    // Null means the front is still over an empty cell, so the half stays in its slot and grows
    // on.
    if (!landscape->getMap(col, row)) return;
    // The landscape takes ownership of its boxes, so it gets a copy; the half's own box goes when
    // done is destroyed.
    landscape->addBox(new Box(*half->getBox()));
    const std::unique_ptr<Mover> done(half);
    // Counted after the half's cells became wall but before the closing, so closed leaves them
    // out. With 200 cells free at the start, 100 here and 60 after renegotiate, closedShare grows
    // by 40 / 200 = 0.2.
    const int freeBesideWall = landscape->countFreeBoxes();
    landscape->renegotiate(balls);
    ++events.halvesSolid;
    const int closed = freeBesideWall - landscape->getFreeBoxes();
    if (closed > 0) events.closedShare += double(closed) / landscape->getStartFreeBoxes();
    *slot = nullptr;
}

bool Game::runGame(Mouse* mouse, int offsetX, int offsetY) {
    if (failed) return false;

    // handleMover deletes a half that turns solid, so the unique_ptr gives up ownership first and
    // takes back whatever is left, the half or null.
    for (std::unique_ptr<Mover>* half : {&first, &second}) {
        Mover* slot = half->release();
        handleMover(&slot);
        half->reset(slot);
    }

    bool lostLife = false;
    for (const auto& ball : balls) {
        ball->move();
        for (std::unique_ptr<Mover>* half : {&first, &second}) {
            if (*half && ball->collide((*half)->getBox())) {
                // Emptying the slot at once keeps a later ball in this step from breaking the same
                // half again.
                half->reset();
                lostLife = true;
                ++events.halvesBroken;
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
            // Ball a moves during its own bounce, so b must bounce off a copy of where a stood
            // before.
            Box snapA(a);
            Box snapB(b);
            a.collision(&snapB, landscape.get());
            b.collision(&snapA, landscape.get());
            ballSquares[i] = extentOf(a);
            ballSquares[j] = extentOf(b);
        }
    }

    // Read last, so halves started here first grow in the next step.
    const PointerEvent event = mouse->getEvent();
    if (event.button == Mouse::kLeftPress) {
        const int px = event.x - offsetX;
        const int py = event.y - offsetY;
        if (landscape->onMap(px, py)) startHalves(mouse, px, py);
    }
    return lostLife;
}

void Game::startHalves(Mouse* mouse, int px, int py) {
    const int cx = landscape->getCoordX(px);
    const int cy = landscape->getCoordY(py);
    const int s = landscape->getSize();
    const bool hadFirst = first != nullptr;
    const bool hadSecond = second != nullptr;
    const int red = Bitmap::makeColor(kFirstHalfRgb);
    const int blue = Bitmap::makeColor(kSecondHalfRgb);

    // The two halves start one pixel apart so that neither blocks the other: for a vertical wall
    // with cy = 36, the first spans y 35 to 36 and the second 37 to 39. A new half that touches
    // one still growing from an earlier click is dropped.
    if (!first) {
        if (mouse->getDir() == Mouse::kVertical)
            first = std::make_unique<Mover>(cx + 1, cy - 1, cx + s, cy, Mover::kUp, red);
        else if (mouse->getDir() == Mouse::kHorizontal)
            first = std::make_unique<Mover>(cx - 1, cy + 1, cx, cy + s, Mover::kLeft, red);
        if (first && second && second->getBox()->collide(first->getBox())) first.reset();
    }
    if (!second) {
        if (mouse->getDir() == Mouse::kVertical)
            second = std::make_unique<Mover>(cx + 1, cy + 1, cx + s, cy + 3, Mover::kDown, blue);
        else if (mouse->getDir() == Mouse::kHorizontal)
            second = std::make_unique<Mover>(cx + 1, cy + 1, cx + 2, cy + s, Mover::kRight, blue);
        if (second && first && first->getBox()->collide(second->getBox())) second.reset();
    }
    // Counts one wall per click, even when both halves start, and none when each new half was
    // dropped.
    if ((first && !hadFirst) || (second && !hadSecond)) ++events.wallsStarted;
}

GameEvents Game::takeEvents() {
    const GameEvents taken = events;
    events = GameEvents();
    return taken;
}

void Game::Draw(Bitmap* dest) {
    if (!landscape) return;
    landscape->draw(dest);
    for (const auto& ball : balls) ball->draw(dest);
    if (first) first->getBox()->draw(dest);
    if (second) second->getBox()->draw(dest);
}
