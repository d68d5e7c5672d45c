#include "shell/picturechoice.h"

#include <algorithm>
#include <set>

#include "playfield/funcs.h"
#include "shell/pictures.h"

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

std::string PictureChoice::pick() const {
    if (paths.empty()) return "";
    return paths[rnd(size())];
}

void PictureChoice::refuse(const std::string& path) {
    refusedThisRun().insert(path);
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
}
