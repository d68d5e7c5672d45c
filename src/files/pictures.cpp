#include "files/pictures.h"

#include <allegro.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {
constexpr int kPathBytes = 512;
constexpr const char* kPictureTypes[] = {"png", "tga", "bmp", "pcx", "lbm"};

bool isReadableFile(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, R_OK) == 0;
}
}  // namespace

void getAllMusic(std::vector<std::string>& list, const char* pattern) {
    char wildcard[kPathBytes];
    std::snprintf(wildcard, sizeof wildcard, "%s", pattern);
    fix_filename_slashes(wildcard);

    // The library marks files the user cannot write as read-only; a mask without
    // that flag would hide every picture installed read-only.
    al_ffblk found;
    if (al_findfirst(wildcard, &found, FA_ARCH | FA_RDONLY) == 0) {
        do {
            char path[kPathBytes];
            replace_filename(path, wildcard, found.name, sizeof path);
            if (isReadableFile(path)) list.emplace_back(found.name);
        } while (al_findnext(&found) == 0);
    }
    al_findclose(&found);
}

std::vector<std::string> listPictures(const std::string& folder) {
    std::vector<std::string> names;
    for (const char* type : kPictureTypes)
        getAllMusic(names, (folder + "/*." + type).c_str());
    return names;
}
