/*
 * Pairs each ball of a new frame with the nearest one of the last frame and keeps the signs of its
 * move, so that a sign seen twice clear of walls settles that axis. update() rebuilds the track
 * list and motions() turns it into the ways still possible for each ball. The tracks last between
 * calls, so frames must come in playing order.
 */
#include "player/ball_tracker.h"

#include <algorithm>
#include <cstdlib>

#include "player/ball_course.h"

namespace {
// A ball moves about 3 pixels along each axis per frame; one seen farther from where a
// ball stood is another ball.
constexpr int kSameBallPx = 16;
// A ball this close to a wall may have turned between two frames.
constexpr int kMayHaveTurnedPx = 10;

int sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

std::vector<BallMotion> BallTracker::update(const PlayfieldView& view) {
    const auto& balls = view.balls();
    bool same = balls.size() == tracks.size();
    for (size_t i = 0; same && i < balls.size(); ++i)
        same = balls[i].x == tracks[i].at.x && balls[i].y == tracks[i].at.y;
    // Without this return, a repeated frame would give moves of 0 and wipe out the known ways.
    if (same) return motions();

    std::vector<Track> next;
    for (const SeenBall& ball : balls) {
        Track track{ball};
        const Track* before = nullptr;
        int nearest = kSameBallPx;
        for (const Track& t : tracks) {
            const int d = std::max(std::abs(t.at.x - ball.x), std::abs(t.at.y - ball.y));
            if (d < nearest) {
                nearest = d;
                before = &t;
            }
        }
        if (before) {
            track.dx = sign(ball.x - before->at.x);
            track.dy = sign(ball.y - before->at.y);
            // A new track starts with dx 0, so three differing frames are needed: at x 100, 103,
            // 106 only the third finds its sign equal to the one before.
            track.knownX = track.dx != 0 && track.dx == before->dx &&
                           !ballTouchesWall(view, ball.x + track.dx * kMayHaveTurnedPx, ball.y);
            track.knownY = track.dy != 0 && track.dy == before->dy &&
                           !ballTouchesWall(view, ball.x, ball.y + track.dy * kMayHaveTurnedPx);
        }
        next.push_back(track);
    }
    // Replaced only after the loop, as `before` points into the old list.
    tracks = std::move(next);
    return motions();
}

std::vector<BallMotion> BallTracker::motions() const {
    std::vector<BallMotion> result;
    for (const Track& t : tracks) {
        BallMotion motion{t.at, {}};
        for (int dx : {1, -1}) {
            if (t.knownX && dx != t.dx) continue;
            for (int dy : {1, -1}) {
                if (t.knownY && dy != t.dy) continue;
                motion.ways.push_back({dx, dy});
            }
        }
        result.push_back(motion);
    }
    return result;
}
