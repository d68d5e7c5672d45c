/*
 * Copies a run's seed, score, level and input log into a Record; recordOf does not check
 * recordable, so a log cut at the limit is copied as it stands.
 */
#include "replay/recording.h"

static_assert(GameRun::kMaxLoggedInputs <= Record::kMaxInputs,
              "every game the rules log whole fits in a record");

Record recordOf(const GameRun& run, const std::string& gameVersion, const std::string& name) {
    Record made;
    made.gameVersion = gameVersion;
    made.seed = run.seed();
    made.name = name;
    made.score = run.player().getScore();
    made.level = run.levelNumber();
    made.inputs = run.inputs();
    return made;
}

bool recordable(const GameRun& run) { return run.logComplete(); }
