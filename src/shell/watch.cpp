/*
 * Reads a record, starts a fresh game from its seed and runs it level by level with the playback,
 * then checks that it ended as recorded. Each way to fail tells its own reason before returning.
 */
#include "shell/watch.h"

#include "platform/inputsource.h"
#include "rules/gamerun.h"
#include "replay/playback.h"
#include "replay/recordfile.h"
#include "report/report.h"
#include "shell/level.h"
#include "shell/options.h"

namespace {
// Silent while alive, the player's choice of sound untouched.
class Hush {
public:
    Hush(Sounds& sounds, bool on) : sounds(sounds) { sounds.hush(on); }
    // The silence is one flag, not a count, so the first of two overlapping objects to go would
    // end it for both.
    ~Hush() { sounds.hush(false); }
    Hush(const Hush&) = delete;
    Hush& operator=(const Hush&) = delete;

private:
    Sounds& sounds;
};
}  // namespace

Watched watchGame(const std::string& path, Sounds& sounds, bool byItself) {
    Record record;
    std::string why;
    if (!readRecordFile(path, &record, &why)) {
        tell("cannot play the replay " + shortPath(path) + ": " + why);
        return Watched::Failed;
    }
    // Another version's rules may play the same inputs otherwise.
    if (record.gameVersion != gameVersion()) {
        tell("cannot play the replay " + shortPath(path) + ": made by version " +
             record.gameVersion + ", this is " + gameVersion());
        return Watched::Failed;
    }
    const Hush hush(sounds, byItself);
    GameRun run(static_cast<std::uint32_t>(record.seed));
    Playback playback(record);
    Watching watching(playback, byItself);
    while (!run.gameOver() && watchLevel(run, watching, sounds)) {
    }
    // This comes before the fault check because a game broken off has not reached its recorded
    // end, and endFault would judge it too early.
    if (watching.stopped || closeRequested()) return Watched::Stopped;
    // A fault noted during play goes before the comparison at the end.
    const std::string fault = watching.fault.empty() ? playback.endFault(run) : watching.fault;
    if (fault.empty()) return Watched::ToTheEnd;
    tell("the replay " + shortPath(path) + " does not play as recorded: " + fault);
    return Watched::Failed;
}
