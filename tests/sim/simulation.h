#pragma once

// Plays levels in memory at full speed with a seeded random clicker that feeds presses
// to a Mouse and Game::runGame, as the game loop does, and checks the playfield's invariants after every step.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "playfield/mouse.h"
#include "playfield/game.h"

struct LevelSetup {
    int level;          // number of balls
    int pictureWidth;   // before fitting into 600 by 400
    int pictureHeight;
    unsigned seed;      // of the game's random numbers and of the clicker
};

class Simulation {
public:
    static constexpr int kOffsetPx = 30;         // the playfield's corner on the screen
    static constexpr int kStepsPerMinute = 7500; // 125 update steps a second
    static constexpr int kEndPercent = 79;       // the level ends above this

    explicit Simulation(const LevelSetup& setup);
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // One update step, the clicker's press or release first. True when a life was lost.
    bool step();
    // Plays until the level is filled above 79 per cent or maxSteps have run, checking
    // after every step. Stops at the first broken invariant, kept in fault().
    void play(int maxSteps);
    // Checks the invariants now; returns false and keeps a description on the first
    // that fails. A ball lost or deep inside a wall is counted, not a failure. The grid
    // changes only when a half ends, so its checks run when gridMayHaveChanged.
    bool check(bool gridMayHaveChanged = true);

    const Game& game() const { return *level; }
    const std::string& fault() const { return firstFault; }
    bool finished() const { return level->percentFilled() > kEndPercent; }
    int steps() const { return stepCount; }
    int livesLost() const { return lives; }
    // Balls that were at some step outside the playfield's interior (lost) or with their
    // centre in a wall cell (deep inside a wall); each ball counts once.
    int ballsLost() const { return lostCount; }
    int ballsDeep() const { return deepCount; }
    // A hash of the whole playfield state: balls, grid, halves and counters.
    std::uint64_t hash() const;

private:
    void press();
    bool checkGrid();

    std::unique_ptr<Game> level;
    std::unique_ptr<Mouse> mouse;
    std::mt19937 clicker;
    bool buttonDown = false;
    int stepCount = 0;
    int lives = 0;
    int lastPercent = 0;
    int lostCount = 0;
    int deepCount = 0;
    std::vector<bool> lostBalls;
    std::vector<bool> deepBalls;
    std::string firstFault;
};
