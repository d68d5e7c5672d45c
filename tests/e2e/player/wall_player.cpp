/*
 * Follows the balls from frame to frame and turns each frame into a wall to start or a wait, then
 * checks the chosen wall again just before the click.
 */
#include "player/wall_player.h"


WallPlayer::WallPlayer(Aim aim, PlanSettings settings) : aim(aim), settings(settings) {}

void WallPlayer::newLevel(int balls) {
    tracker.reset();
    ballsInLevel = balls;
    vertical = true;
}

std::optional<WallChoice> WallPlayer::next(const PlayfieldView& view) {
    const std::vector<BallMotion> balls = tracker.update(view);
    // The tracker has already read the frame, so waiting loses no ball movement.
    if (!view.found() || !view.growing().empty() || static_cast<int>(balls.size()) < ballsInLevel)
        return std::nullopt;
    chosenOn = view;
    if (aim == Aim::Fill) return chooseWall(view, balls, vertical, settings);
    // A hit needs to know where the ball goes.
    if (balls.front().ways.size() != 1) return std::nullopt;
    return chooseHit(view, balls, vertical, settings);
}

bool WallPlayer::confirm(const PlayfieldView& view, const WallChoice& choice) {
    const std::vector<BallMotion> balls = tracker.update(view);
    if (aim == Aim::Hit) return true;
    // The cells come from the frame stored by next, which must therefore run first; only the balls
    // are new.
    return static_cast<int>(balls.size()) >= ballsInLevel &&
           !wallAtRisk(chosenOn.withBalls(view.balls()), balls, choice, settings.confirm,
                       settings.marginPx);
}
