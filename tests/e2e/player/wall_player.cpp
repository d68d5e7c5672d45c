#include "player/wall_player.h"


WallPlayer::WallPlayer(Aim aim, PlanSettings settings) : aim(aim), settings(settings) {}

void WallPlayer::newLevel() {
    tracker.reset();
    vertical = true;
}

std::optional<WallChoice> WallPlayer::next(const PlayfieldView& view) {
    const std::vector<BallMotion> balls = tracker.update(view);
    if (!view.found() || !view.growing().empty() || balls.empty()) return std::nullopt;
    if (aim == Aim::Fill) return chooseWall(view, balls, vertical, settings);
    // A hit needs to know where the ball goes.
    if (balls.front().ways.size() != 1) return std::nullopt;
    return chooseHit(view, balls, vertical, settings);
}
