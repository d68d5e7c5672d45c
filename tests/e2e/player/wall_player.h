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

    // A new level with this many balls: the pointer shows vertical again and no ball's
    // way is known.
    void newLevel(int balls);
    // Reads the next frame of the level; a wall to start, or nothing to wait. Nothing
    // either while the frame shows fewer balls than the level has (one hidden).
    std::optional<WallChoice> next(const PlayfieldView& view);
    // Reads a newer frame, with the pointer in place for the choice: whether to click
    // now. Filling clicks while no ball can reach the wall; hitting always. Only the
    // balls are read: the cells have not changed since the choice, and the pointer
    // covers some of them now.
    bool confirm(const PlayfieldView& view, const WallChoice& choice);
    // A right click turned the pointer.
    void pointerTurned() { vertical = !vertical; }
    bool pointerVertical() const { return vertical; }
    Aim aiming() const { return aim; }

private:
    Aim aim;
    PlanSettings settings;
    BallTracker tracker;
    PlayfieldView chosenOn;  // the frame of the last choice
    int ballsInLevel = 1;
    bool vertical = true;
};
