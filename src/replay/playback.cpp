/*
 * Replays a recorded game through the rules and tells where it departs from the record.
 * playWithoutWindow starts each level on a picture of the recorded size, then feeds inputs and
 * ticks in turn until the level ends, stalls or meets the tick limit. One position in the inputs
 * drives it all: nextPicture only looks at it, while levelStarted and feed move it on. The record
 * is held by reference and must outlive the Playback.
 */
#include "replay/playback.h"

Playback::Playback(const Record& record) : recorded(record) {}

bool Playback::nextPicture(int* width, int* height) const {
    if (next >= recorded.inputs.size()) return false;
    const GameInput& in = recorded.inputs[next];
    if (in.kind != InputKind::kLevelStart) return false;
    *width = in.x;
    *height = in.y;
    return true;
}

bool Playback::levelStarted(const GameRun& run) {
    if (next >= recorded.inputs.size() || run.inputs().empty()) return false;
    if (!(recorded.inputs[next] == run.inputs().back())) return false;
    ++next;
    return true;
}

void Playback::feed(GameRun& run) {
    for (; next < recorded.inputs.size(); ++next) {
        const GameInput& in = recorded.inputs[next];
        // Stops at a level start even when its tick has come, because levelStarted has to match it
        // against the run. An input whose tick has passed is not skipped: the position stays on
        // it, and endFault reports it as left over.
        if (in.tick != run.ticks() || in.kind == InputKind::kLevelStart) return;
        switch (in.kind) {
            case InputKind::kLeftPress:
                run.pressAtClickPoint(Mouse::kLeftPress, in.x, in.y);
                break;
            case InputKind::kRightPress:
                run.pressAtClickPoint(Mouse::kRightPress, in.x, in.y);
                break;
            case InputKind::kClockSecond: run.clockSecond(); break;
            case InputKind::kPause: run.pause(); break;
            case InputKind::kResume: run.resume(); break;
            case InputKind::kGiveUp: run.giveUp(); break;
            case InputKind::kLevelStart: break;
        }
    }
}

bool Playback::stalled(const GameRun& run) const {
    // An input still to come could move the level on, so waiting for it is no stall. A level start
    // does not count, as feed never gives it to the run.
    const bool inputsLeft =
        next < recorded.inputs.size() && recorded.inputs[next].kind != InputKind::kLevelStart;
    return !inputsLeft && run.settled() && !run.levelOver();
}

std::string Playback::endFault(const GameRun& run) const {
    if (next < recorded.inputs.size()) return "the record goes on after the game ended";
    if (run.player().getScore() != recorded.score)
        return "it ends with " + std::to_string(run.player().getScore()) + " points, not " +
               std::to_string(recorded.score);
    if (run.levelNumber() != recorded.level)
        return "it ends in level " + std::to_string(run.levelNumber()) + ", not " +
               std::to_string(recorded.level);
    return "";
}

Bitmap RecordedPictures::load(int, int) {
    int width = 0, height = 0;
    // Too small for a level: refused, as a record without this level should be.
    if (!playback.nextPicture(&width, &height)) return Bitmap(1, 1);
    return Bitmap(width, height);
}

PlaybackResult playWithoutWindow(const Record& record,
                                 const std::function<void(const GameRun&)>& afterTick,
                                 const std::string& mouseFolder, std::uint32_t maxTicks) {
    GameRun run(static_cast<std::uint32_t>(record.seed));
    Playback playback(record);
    RecordedPictures pictures(playback);
    PlaybackResult result;
    while (!run.gameOver() && result.fault.empty()) {
        int width = 0, height = 0;
        // A game that ended because no picture could be used records no more levels.
        if (!playback.nextPicture(&width, &height)) break;
        Mouse mouse(mouseFolder);
        // RecordedPictures::load reads the size at the current position, so levelStarted, which
        // moves past it, has to come after startLevel.
        if (!run.startLevel(pictures, mouse) || !playback.levelStarted(run)) {
            result.fault = "level " + std::to_string(run.player().getLevel()) +
                           " starts unlike the record";
            break;
        }
        while (result.fault.empty()) {
            playback.feed(run);
            // Asked after feeding and before the tick, so a level that its inputs end gets no
            // further tick.
            if (run.levelOver()) break;
            if (playback.stalled(run)) {
                result.fault = "the record ends before the game does";
                break;
            }
            if (run.ticks() >= maxTicks) {
                result.fault = "still going after " + std::to_string(maxTicks) + " ticks";
                break;
            }
            run.tick();
            if (afterTick) afterTick(run);
        }
        if (result.fault.empty()) run.endLevel();
    }
    // A fault found on the way is kept; the end is compared only when there was none.
    if (result.fault.empty()) result.fault = playback.endFault(run);
    result.score = run.player().getScore();
    result.lives = run.player().getLives();
    result.level = run.levelNumber();
    return result;
}
