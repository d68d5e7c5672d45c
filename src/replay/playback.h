#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "rules/gamerun.h"
#include "replay/record.h"

// Gives a GameRun a record's inputs at the ticks they were taken, and tells whether the
// game it plays is the game recorded. Pause and resume only mark where the player
// paused; they change nothing in play.
class Playback {
public:
    explicit Playback(const Record& record);

    // The picture size of the level the record starts next; false when it starts no
    // more levels.
    bool nextPicture(int* width, int* height) const;
    // After run started a level: true when it is the level the record starts next, at
    // the same tick on a picture of the same size. The record moves past it.
    bool levelStarted(const GameRun& run);
    // Gives run every input the record holds for its next tick, up to the next level
    // start.
    void feed(GameRun& run);
    // Whether the level run plays can never end: the record holds no more input for
    // it and nothing is under way.
    bool stalled(const GameRun& run) const;
    // Why the game run ended unlike the record ("" when it ended alike): another score
    // or level, or inputs left over.
    std::string endFault(const GameRun& run) const;

    const Record& record() const { return recorded; }

private:
    const Record& recorded;
    std::size_t next = 0;
};

// The pictures of a record's levels as plain bitmaps of the recorded sizes: what
// decides play without the picture files. Its one candidate, once refused, is gone.
class RecordedPictures : public PictureSource {
public:
    explicit RecordedPictures(const Playback& playback) : playback(playback) {}
    int count() const override { return refused ? 0 : 1; }
    Bitmap load(int index, int level) override;
    void refuse(int) override { refused = true; }
    int another() const override { return 0; }

private:
    const Playback& playback;
    bool refused = false;
};

struct PlaybackResult {
    int score = 0;
    int lives = 0;
    int level = 0;
    // "" when the game ended as recorded; else why not.
    std::string fault;
};

// Plays record through without a window, as fast as it runs; afterTick (may be empty)
// sees the run after every update tick. Mouse pointer pictures come from mouseFolder.
// A game still going after maxTicks update ticks stops there, with a fault.
PlaybackResult playWithoutWindow(const Record& record,
                                 const std::function<void(const GameRun&)>& afterTick,
                                 const std::string& mouseFolder = "mice",
                                 std::uint32_t maxTicks = UINT32_MAX);
