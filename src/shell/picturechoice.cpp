#include "shell/picturechoice.h"

#include <set>

#include "shell/pictures.h"
#include "shell/showrandom.h"

namespace {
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
