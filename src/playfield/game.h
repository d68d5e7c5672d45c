#pragma once

#include <memory>
#include <vector>

#include "draw/bitmap.h"
#include "playfield/mouse.h"
#include "playfield/ball.h"
#include "playfield/box.h"
#include "playfield/landscape.h"
#include "playfield/mover.h"

// What the steps since the last takeEvents() did, for the shell to make heard.
struct GameEvents {
    int wallsStarted = 0;  // clicks that set a half growing in an empty slot
    int halvesSolid = 0;   // halves that reached a wall and became wall
    int halvesBroken = 0;  // growing halves a ball destroyed
    // Cells the closings filled besides the cells of the halves themselves, as a share
    // of the grid's empty cells at the start, 0 to 1.
    double closedShare = 0.0;
};

// One level, not a whole game.
// One level being played: its own copy of the background picture, the grid over it, the
// balls and up to two growing halves of a wall. runGame advances everything by one step
// (a ball moves 0.9 pixel, a half grows one pixel) and turns left clicks into walls.
// Coordinates are playfield pixels; (0, 0) is the grid's outer top-left corner.
class Game {
public:
    static constexpr int kCellPx = 12;
    static constexpr int kPictureMaxWidthPx = 600;
    static constexpr int kPictureMaxHeightPx = 400;
    // Inner cells the grid needs across and down for a level that can be finished.
    static constexpr int kMinInnerCells = 3;
    // The narrowest and lowest picture that gives them.
    static constexpr int kPictureMinPx = kMinInnerCells * kCellPx;
    static constexpr int kBallDiameterPx = 12;
    static constexpr double kBallSpeedPxPerStep = 0.9;
    static constexpr int kBallMarginPx = 24;
    // A ball that finds no free place in this many draws is left out, with every ball
    // after it: small pictures cannot hold many balls apart.
    static constexpr int kPlacementTries = 1000;

    // balls: how many balls to place. picture: fitted into 600 by 400 as the level's own
    // copy. When the picture failed to load, that copy cannot be made or it gives fewer
    // than kMinInnerCells inner cells across or down, error() is true and the level is
    // inert: no grid, no balls, runGame does nothing and Draw draws nothing.
    Game(int balls, Bitmap picture);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Builds the grid over the picture, places the balls, leaves both halves empty.
    void init(int balls);
    // Places up to n balls, none touching another or a wall, x and y drawn first from a
    // margin of 24 pixels inside the grid, then the heading (45, 135, 225 or 315).
    void makeBalls(int n);
    bool error() const { return failed; }
    // The level's own copy of the picture, as fitted.
    const Bitmap& getPicture() const { return *picture; }
    // Whole percentage of the playfield filled so far.
    int percentFilled() const;
    // One step of the half in *slot (may be null), which the slot owns: grows it and,
    // once its front reaches a wall cell, turns it into a wall, closes the areas without
    // balls, destroys the half and empties the slot.
    void handleMover(Mover** slot);
    // One update step; (offsetX, offsetY) is the playfield's top-left corner in the
    // frame. Takes at most one event from mouse; a left press starts a wall where it was
    // made. True when a ball touched a growing half.
    bool runGame(Mouse* mouse, int offsetX, int offsetY);
    // The events since the last call, then starts counting afresh.
    GameEvents takeEvents();
    // Draws grid, balls and growing halves; dest's pixel (0, 0) is playfield pixel (0, 0).
    void Draw(Bitmap* dest);

    // Balls in creation order.
    const std::vector<std::unique_ptr<Ball>>& getBalls() const { return balls; }
    // Null when error() is true.
    const Landscape* getLandscape() const { return landscape.get(); }
    // The growing halves: up or left (red), down or right (blue); null when not growing.
    const Mover* getFirst() const { return first.get(); }
    const Mover* getSecond() const { return second.get(); }

private:
    void startHalves(Mouse* mouse, int px, int py);

    std::vector<std::unique_ptr<Ball>> balls;
    std::unique_ptr<Bitmap> picture;
    // Declared after the picture, which it borrows, so that it goes first.
    std::unique_ptr<Landscape> landscape;
    std::unique_ptr<Mover> first;
    std::unique_ptr<Mover> second;
    bool failed;
    GameEvents events;
    // The balls' squares during one step's ball-against-ball bounces, in ball order.
    std::vector<Extent> ballSquares;
};
