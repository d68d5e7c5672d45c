#include "shell/picturechoice.h"

#include <allegro.h>

#include <cstdio>
#include <set>

#include "files/paths.h"
#include "playfield/funcs.h"
#include "files/pictures.h"
#include "draw/showrandom.h"

namespace {
constexpr int kPathBytes = 512;

// A broken file costs its load once per run, not once per level.
std::set<std::string>& refusedThisRun() {
    static std::set<std::string> refused;
    return refused;
}
}  // namespace

PictureChoice::PictureChoice(const std::vector<std::string>& folders) {
    const std::set<std::string>& refused = refusedThisRun();
    for (const std::string& folder : folders)
        for (const std::string& name : listPictures(folder)) {
            std::string path = folder + "/" + name;
            if (refused.count(path) == 0) paths.push_back(std::move(path));
        }
}

Bitmap PictureChoice::load(int index, int) { return Bitmap(paths[index].c_str()); }

void PictureChoice::refuse(int index) {
    refusedThisRun().insert(paths[index]);
    paths.erase(paths.begin() + index);
}

int PictureChoice::another() const { return showRnd(count()); }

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
    return Bitmap(width, height);
}

const char* getPicture(const std::vector<std::string>& folders) {
    static char current_pic[kPathBytes];
    std::vector<std::string> paths;
    for (const std::string& folder : folders)
        for (const std::string& name : listPictures(folder)) paths.push_back(folder + "/" + name);
    if (paths.empty()) return "";
    std::snprintf(current_pic, sizeof current_pic, "%s",
                  paths[rnd(static_cast<int>(paths.size()))].c_str());
    fix_filename_slashes(current_pic);
    return current_pic;
}

const char* getPicture() { return getPicture(gamePaths().pictureFolders()); }
