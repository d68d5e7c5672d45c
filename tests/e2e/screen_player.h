#pragma once

// Plays levels of the real game through its window, as a person does: it looks at
// captures of the window, moves the pointer, turns it with the right button and
// clicks with the left one when the window shows the pointer in place.
#include "harness/game_harness.h"
#include "player/playfield_view.h"
#include "player/screen_text.h"
#include "player/wall_player.h"
#include "screens.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// What the level's banner says, read at (100, 100) in whatever colour it has then.
struct Banner {
    bool lost = false;             // "You lose!!!!!!"
    std::vector<long> filled;      // N, T and B of "Filled N% Time Left: T Bonus: B"
};
std::optional<Banner> readBanner(const Image& window, const ScreenText& text);

// The figures of the status line around the playfield.
struct StatusLine {
    long lives = 0, percent = 0, score = 0, level = 0, seconds = 0;
};
std::optional<StatusLine> readStatus(const Image& window, const ScreenText& text);

struct LevelPlay {
    enum class End { Banner, TimedOut, WindowGone };
    End end = End::TimedOut;
    Banner banner;
    Image bannerFrame;  // the capture the banner was read from
};

class ScreenPlayer {
public:
    // Seen on each capture of a level that shows the playfield, before any move.
    using FrameWatcher = std::function<void(const Image&, const PlayfieldView&)>;

    // How the player points and clicks: with the pointer, or with the keys alone (the
    // arrows move the pointer a cell, Space clicks, Tab turns the direction).
    enum class Input { Pointer, Keys };

    ScreenPlayer(GameHarness& game, const GameFont& font, Input input = Input::Pointer);

    // Plays the level that shows now, or is about to, until its banner shows or the
    // time is up. level: its number, which is also its number of balls.
    LevelPlay playLevel(int level, WallPlayer::Aim aim, std::chrono::milliseconds timeout,
                        const FrameWatcher& watch = nullptr);
    // Starts one wall of the level that shows now, as the player chooses it: the wall,
    // and a capture that shows it growing (empty when none did). Nothing when the level
    // ended or the time ran out first.
    struct StartedWall {
        WallChoice wall;
        Image growing;
    };
    std::optional<StartedWall> startWall(WallPlayer& player, std::chrono::milliseconds timeout);

    // Waits until the status line shows the level and no banner shows.
    bool waitForLevel(int level, std::chrono::milliseconds timeout);

    // The top-left corner of the pointer's picture in the capture, when it shows whole.
    std::optional<Point> pointerIn(const Image& window, bool vertical) const;
    // Reads the playfield with the pointer's picture, if shown, left out.
    PlayfieldView readPlayfield(const Image& window) const;
    // Moves the pointer out of the playfield, to the top right corner of the window;
    // with the keys alone the pointer stays where it is.
    void park();
    // Whether the pointer shows parked, with the picture of that direction.
    bool parkedPointerShows(const Image& window, bool vertical) const;
    // Points at the middle of the cell and, once the window shows the pointer there with
    // the picture of that direction, clicks; then parks the pointer. False when the
    // pointer never showed there.
    bool clickCell(int col, int row, bool vertical);
    // After a click, with the pointer parked: the first capture that shows a wall growing,
    // the level's banner, or else a frame the game drew after it took the click. Empty
    // when none shows in time.
    Image frameAfterClick();
    const ScreenText& screenText() const { return text; }

private:
    // The pointer position that puts the click point in the middle of a cell.
    static Point aimAt(int col, int row);
    // One look at the window and what the player does about it. False once the level's
    // banner shows or the window is gone; *clicked is set when a wall was started.
    bool playOnce(WallPlayer& player, LevelPlay& play, const FrameWatcher& watch,
                  std::optional<StartedWall>* clicked);
    // Points at the cell; the first capture that shows the pointer there, with the
    // picture of that direction (empty when none does soon).
    Image pointAt(int col, int row, bool vertical);
    // The same with the arrow keys, from wherever the pointer shows.
    Image pointAtByKeys(int col, int row, bool vertical);
    // Presses at the pointer (1 left, 3 right), by button or by key.
    bool press(int button);
    bool tryWall(WallPlayer& player, const WallChoice& choice);
    void hit(WallPlayer& player, const WallChoice& choice);
    // A capture that shows a wall growing and the pointer parked, if one shows soon.
    Image waitForWallToShow();

    GameHarness& game;
    Input input;
    ScreenText text;
    Image vertical, horizontal;
    Point lastAim{};
};
