#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <memory>

#include "draw/bitmap.h"
#include "playfield/mouse.h"
#include "playfield/game.h"
#include "rules/gameinput.h"
#include "rules/player.h"

// Where the pictures of a game's levels come from: the live game's folders, a record's
// picture sizes, a tool's plain pictures.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // Candidates left.
    virtual int count() const = 0;
    // The picture of candidate index (0 to count() - 1) for level; one whose error is
    // set when it cannot be used.
    virtual Bitmap load(int index, int level) = 0;
    // Candidate index could not be used: it is not offered again.
    virtual void refuse(int index) = 0;
    // A candidate to try after a refusal, drawn apart from the play generator: how
    // many pictures failed must not change the game.
    virtual int another() const = 0;
};

// What a finished level shows and pays: "You lose!!!!!!" and nothing without lives,
// else the filled share, the seconds left (below 0 counts as 0) and their square.
struct LevelResult {
    std::string text;
    int bonus;
};
LevelResult levelResult(int lives, int percent, int secondsLeft);

// Moves player on after a level: the next level, and a life more unless none is left.
// True when the game is over: no lives left, or the level was abandoned (result 1;
// 0 when it ended by its rules).
bool finishLevel(Player& player, int result);

// The rules of one whole game as they run, update tick by update tick, the same
// whether a player plays it, a record replays it or a tool runs it without a window.
// Everything that decides play goes through here and is logged with the tick at which
// it took effect; a record keeps that log. The play generator (rnd) is seeded
// once, here, and drawn from only by the picture choice and the balls of each level.
class GameRun {
public:
    static constexpr int kStartLives = 3;
    static constexpr int kStepsPerTick = 5;
    static constexpr int kFilledToWinPercent = 79;
    // The level clock: 25 seconds plus 25 per level.
    static constexpr int kClockSecondsPerLevel = 25;
    // Far beyond any game played by hand: past it the log stops growing.
    static constexpr std::size_t kMaxLoggedInputs = 80000;

    explicit GameRun(std::uint32_t seed);
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Builds the player's next level on a picture drawn from pictures (each failed
    // one refused, so every usable candidate gets its chance), with mouse (not owned;
    // it must outlive the level) as its pointer. False when no picture can be used.
    bool startLevel(PictureSource& pictures, Mouse& mouse);

    // What the level is given before its next tick. A press of button with the
    // pointer's picture at frame point (x, y), logged at its click point.
    void press(int button, int x, int y);
    // A press at its click point, as the log holds it.
    void pressAtClickPoint(int button, int x, int y);
    // The level clock fell by a second; nothing once it reads 0.
    void clockSecond();
    void pause();
    void resume();
    void giveUp();

    // One update tick: kStepsPerTick steps of the playfield, a life less for every
    // half a ball broke.
    void tick();
    // Filled above kFilledToWinPercent, no lives left, or given up.
    bool levelOver() const;
    bool givenUp() const { return abandoned; }
    // Nothing under way that could change the level without more input: no half
    // growing, no press waiting for a step.
    bool settled() const;
    // Pays the bonus of a level that ended by its rules and moves the player on (see
    // finishLevel). Returns what the banner shows; gameOver() tells whether a next
    // level follows.
    LevelResult endLevel();
    bool gameOver() const { return over; }

    const Game& level() const { return *game; }
    Game& level() { return *game; }
    GameEvents takeEvents() { return game->takeEvents(); }
    Player& player() { return gamer; }
    const Player& player() const { return gamer; }
    int secondsLeft() const { return seconds; }
    // The level being played, or the last one when the game is over.
    int levelNumber() const { return playedLevel; }
    // Update ticks run so far in the game, across levels.
    std::uint32_t ticks() const { return tickCount; }
    std::uint32_t seed() const { return playSeed; }
    // What the rules took in so far, in order.
    const std::vector<GameInput>& inputs() const { return log; }
    // False once the game ran past kMaxLoggedInputs: the log lacks what came after.
    bool logComplete() const { return log.size() <= kMaxLoggedInputs; }

private:
    void note(InputKind kind, int x = 0, int y = 0);

    std::uint32_t playSeed;
    Player gamer;
    std::unique_ptr<Game> game;
    Mouse* mouse = nullptr;
    int seconds = 0;
    int playedLevel = 1;
    std::uint32_t tickCount = 0;
    bool abandoned = false;
    bool over = false;
    std::vector<GameInput> log;
};
