#pragma once

#include <vector>

#include "player/playfield_view.h"
#include "player/wall_planner.h"

// Follows the balls from frame to frame to learn which way each one goes. A way along an
// axis counts as known once two moves in a row agree on it and the ball is not close
// enough to a wall to have turned since; until then both ways are possible.
class BallTracker {
public:
    // Takes the balls of a frame. A frame whose balls all stand where they stood is
    // the same game frame seen again and changes nothing.
    std::vector<BallMotion> update(const PlayfieldView& view);
    void reset() { tracks.clear(); }

private:
    struct Track {
        SeenBall at;
        int dx = 0, dy = 0;  // sign of the last move along each axis; 0 when unknown
        bool knownX = false, knownY = false;
    };
    std::vector<BallMotion> motions() const;

    std::vector<Track> tracks;
};
