#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "rules/gamerun.h"

// The wall-clock time one level start may spend loading pictures, however many fail:
// with the last try stopped and the level built, a start stays within 2 s on a busy
// machine.
constexpr std::chrono::milliseconds kLevelStartPictureTime{1200};

// The pictures one level start may choose from: every candidate of the folders
// (listPictures), listed once, less those refused earlier in this run. Loading them
// shares kLevelStartPictureTime from the choice's making (or budget); once it is spent,
// every load gives the picture the last level of the run was built on or, before any
// was, a plain one in the background colour, saying so once in the run.
class PictureChoice : public PictureSource {
public:
    explicit PictureChoice(const std::vector<std::string>& folders,
                           std::chrono::milliseconds budget = kLevelStartPictureTime);

    int count() const override { return static_cast<int>(paths.size()); }
    // The picture file of candidate index, loaded in the time left; a stand-in (above)
    // when none is.
    Bitmap load(int index, int level) override;
    // A picture that could not be used: never offered again in this run. One whose try
    // the spent budget cut short only leaves this choice.
    void refuse(int index) override;
    int another() const override;

    // A level was built on picture (as it fitted it): the stand-in of later level starts.
    void keepAsShown(const Bitmap& picture);

    const std::string& path(int index) const { return paths[index]; }

private:
    bool spent() const { return std::chrono::steady_clock::now() >= deadline; }
    Bitmap standIn(int level) const;

    std::vector<std::string> paths;
    std::chrono::milliseconds budget;
    std::chrono::steady_clock::time_point deadline;
};

// The pictures of a record being watched: chosen as the game chose them, each shown at
// the size the record says it had (stretched when the picture found is another, a
// plain one when none loads), since only that size decides play. A level that cannot
// use what it gives cannot use any other: one refusal leaves no candidate.
class WatchedPictures : public PictureSource {
public:
    WatchedPictures(PictureChoice& choice, int width, int height)
        : choice(choice), width(width), height(height) {}
    int count() const override {
        if (refused) return 0;
        return choice.count() > 0 ? choice.count() : 1;
    }
    Bitmap load(int index, int level) override;
    void refuse(int) override { refused = true; }
    int another() const override { return 0; }

private:
    PictureChoice& choice;
    int width;
    int height;
    bool refused = false;
};

// A picture file chosen at random among the candidates of every folder (one rnd
// draw, every candidate equally likely), as the folder, "/" and the name; "" when
// none holds any. The text lives in a buffer that the next call overwrites.
const char* getPicture(const std::vector<std::string>& folders);

// getPicture over the game's picture folders: "./pics" in the source tree; the
// installed pictures and the player's own for an installed game.
const char* getPicture();
