#pragma once

#include <cstdint>

// What the rules of a game take in, by kind.
enum class InputKind : std::uint8_t {
    kLeftPress,    // a wall started at (x, y)
    kRightPress,   // the direction switched; (x, y) is where the press was
    kClockSecond,  // the level clock ticked one second
    kPause,
    kResume,
    kGiveUp,       // Escape
    kLevelStart,   // level is the level that starts, (x, y) its picture's size
};

// One input stamped with the update tick at which the rules took it: what decides play,
// so that the same inputs at the same ticks play the same game. Fields its kind does
// not use do not count in ==.
struct GameInput {
    // 40 ms update ticks since the start of the game, counted on across levels.
    std::uint32_t tick = 0;
    InputKind kind = InputKind::kClockSecond;
    // Presses: the click point in frame pixels, the middle of the pointer's picture.
    // Level starts: the width and height of the level's picture as fitted, which
    // alone of the picture decides play.
    int x = 0;
    int y = 0;
    // Level starts only: from 1.
    int level = 0;

    bool operator==(const GameInput& o) const {
        if (tick != o.tick || kind != o.kind) return false;
        if (kind == InputKind::kLeftPress || kind == InputKind::kRightPress)
            return x == o.x && y == o.y;
        return kind != InputKind::kLevelStart || (level == o.level && x == o.x && y == o.y);
    }
};
