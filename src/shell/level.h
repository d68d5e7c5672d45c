#pragma once

#include <string>

#include "rules/gamerun.h"
#include "replay/playback.h"
#include "sound/sound.h"

// Plays the level run is at with the player at the controls: as many balls as its
// level number, a random background picture, 25 + 25 * level seconds on the clock.
// Takes a life for every ball that hits a growing wall and, when the level is won,
// adds the squared seconds left to the score, then shows the banner. Everything the
// player does reaches the playfield through run, which records it. Returns false when
// the game ends here: lost, given up (Escape), the window closed, or no usable
// picture. Plays the level's sounds; M mutes.
bool playLevel(GameRun& run, Sounds& sounds);

// A record being watched, across its levels.
struct Watching {
    Watching(Playback& playback, bool byItself) : playback(playback), byItself(byItself) {}
    Playback& playback;
    // Attract mode: any key or press ends it; silent.
    bool byItself;
    // Update ticks per clock tick: 1, 2, 4 or 8.
    int speed = 1;
    // The watcher ended it, or the window was closed.
    bool stopped = false;
    // Why the record could not be played on ("" while it can).
    std::string fault;
};

// Shows the level run is at as the record plays it, with a caption saying whose game
// it is: P pauses, F or the right arrow steps the speed through 2, 4 and 8 times and
// back, Escape ends it. Returns false when the watching ends here.
bool watchLevel(GameRun& run, Watching& watching, Sounds& sounds);
