/*
 * Supplies the pictures that levels are built on, under a time budget for each level start. A
 * PictureChoice lists its candidates when made, and its loads all run against one deadline;
 * refusals and the last picture shown live in a store for the whole run, so later choices profit
 * from them. WatchedPictures wraps such a choice for replays and forces the recorded size, while
 * getPicture picks a file name without any of this.
 */
#include "shell/picturechoice.h"

#include <allegro.h>

#include <algorithm>
#include <optional>
#include <set>

#include "draw/layout.h"
#include "files/paths.h"
#include "playfield/funcs.h"
#include "files/pictures.h"
#include "draw/showrandom.h"
#include "report/report.h"

namespace {
// What the level starts of a run learned of the pictures: a broken file costs its load
// once per run, not once per level; the last picture a level was built on stands in
// when loading takes too long.
struct RunPictures {
    std::set<std::string> refused;
    std::optional<Bitmap> shown;
};
// Made at the first call and shared by all choices, with no lock of its own.
RunPictures& thisRun() {
    static RunPictures pictures;
    return pictures;
}
}  // namespace

PictureChoice::PictureChoice(const std::vector<std::string>& folders,
                             std::chrono::milliseconds budget)
    : budget(budget), deadline(std::chrono::steady_clock::now() + budget) {
    const std::set<std::string>& refused = thisRun().refused;
    for (const std::string& folder : folders)
        for (const std::string& name : listPictures(folder)) {
            std::string path = folder + "/" + name;
            // Refused pictures are left out here, so an index counts only the usable ones and is
            // no position in the folder.
            if (refused.count(path) == 0) paths.push_back(std::move(path));
        }
}

Bitmap PictureChoice::load(int index, int level) {
    if (spent()) return standIn(level);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The cast rounds down, so 0.4 ms would become 0, and the deadline may pass after the check
    // above, giving a negative time; the load therefore gets at least 1 ms.
    Bitmap picture(paths[index].c_str(), std::max(left, std::chrono::milliseconds(1)));
    // Cut short by the budget, the picture may be fine: only the time ran out.
    if (picture.getError() && spent()) return standIn(level);
    return picture;
}

// Erasing moves the later candidates down: after refuse(2), the former index 3 is 2, and count()
// is one less. The path must be noted before it is erased.
void PictureChoice::refuse(int index) {
    if (!spent()) thisRun().refused.insert(paths[index]);
    paths.erase(paths.begin() + index);
}

void PictureChoice::keepAsShown(const Bitmap& picture) {
    RunPictures& run = thisRun();
    run.shown.reset();
    run.shown.emplace(picture);
}

Bitmap PictureChoice::standIn(int level) const {
    const std::optional<Bitmap>& shown = thisRun().shown;
    // Whole tenths of a second, cut and not rounded: 1200 ms gives 12 and prints as "1.2".
    const long tenths = budget.count() / 100;
    tell("no picture loaded within " + std::to_string(tenths / 10) + "." +
             std::to_string(tenths % 10) + " s: level " + std::to_string(level) +
             (shown ? " is played on a picture shown before" : " is played on a plain background"),
         "level start late");
    if (shown) return Bitmap(*shown);
    Bitmap plain(Game::kPictureMaxWidthPx, Game::kPictureMaxHeightPx);
    plain.fill(Bitmap::makeColor(kBackgroundRgb));
    return plain;
}

int PictureChoice::another() const { return showRnd(count()); }

// The candidate is fitted as for a game, and used so if that gives the recorded size. If it comes
// out at 400 by 225 where the record says 400 by 300, the unfitted picture is stretched instead,
// so it is scaled only once.
Bitmap WatchedPictures::load(int index, int level) {
    if (choice.count() > 0) {
        const Bitmap found = choice.load(index, level);
        if (!found.getError()) {
            const Bitmap fitted(found, Game::kPictureMaxWidthPx, Game::kPictureMaxHeightPx);
            if (!fitted.getError() && fitted.getWidth() == width && fitted.getHeight() == height)
                return Bitmap(fitted);
            return stretchedTo(found, width, height);
        }
    }
    // Also reached when there is no candidate at all: count() still reports one then, so that a
    // level asks for this bitmap.
    return Bitmap(width, height);
}

const char* getPicture(const std::vector<std::string>& folders) {
    static std::string current_pic;
    std::vector<std::string> paths;
    for (const std::string& folder : folders)
        for (const std::string& name : listPictures(folder)) paths.push_back(folder + "/" + name);
    // No random number is drawn in this case, and the text of an earlier call stays as it was.
    if (paths.empty()) return "";
    current_pic = paths[rnd(static_cast<int>(paths.size()))];
    fix_filename_slashes(current_pic.data());
    return current_pic.c_str();
}

const char* getPicture() { return getPicture(gamePaths().pictureFolders()); }
