#pragma once

#include <optional>

#include "player/ball_tracker.h"
#include "player/playfield_view.h"
#include "player/wall_planner.h"

// The choices of a player who sees only the screen: one wall at a time, started when no
// wall is growing. Filling closes off ball-free areas out of the balls' way; hitting
// puts walls where a ball will run into them. The pointer starts vertical in every level.
class WallPlayer {
public:
    enum class Aim { Fill, Hit };

    explicit WallPlayer(Aim aim, PlanSettings settings = {});

    // A new level: the pointer shows vertical again and no ball is known.
    void newLevel();
    // Reads the next frame of the level; a wall to start now, or nothing to wait.
    std::optional<WallChoice> next(const PlayfieldView& view);
    // The click for the choice was made, after a right click when its direction was not
    // the pointer's.
    void clicked(const WallChoice& choice) { vertical = choice.vertical; }
    bool pointerVertical() const { return vertical; }

private:
    Aim aim;
    PlanSettings settings;
    BallTracker tracker;
    bool vertical = true;
};
