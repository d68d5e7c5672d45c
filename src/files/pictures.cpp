/*
 * Finds files by wildcard in one folder, without going into its subfolders. listPictures builds
 * one pattern for each extension and hands it to getAllMusic, which splits it at the last slash,
 * lists the folder and appends the names that pass to the same vector. The folder is thus read
 * once for each extension, and the names come grouped by extension, in whatever order readdir
 * gives them within a group.
 */
#include "files/pictures.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "report/report.h"

namespace {
// The order here is the order of the groups in the result. fnmatch gets no flags, so case counts
// and a name ending in .PNG is not matched.
constexpr const char* kPictureTypes[] = {"png", "tga", "bmp", "pcx", "lbm"};

bool isReadableFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), R_OK) == 0;
}

// Closes the folder listing when it goes.
struct FolderListing {
    explicit FolderListing(const std::string& folder) : dir(opendir(folder.c_str())) {}
    ~FolderListing() {
        if (dir) closedir(dir);
    }
    // A copy would close the same listing twice.
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;
    DIR* dir;
};
}  // namespace

void getAllMusic(std::vector<std::string>& list, const char* pattern) {
    const std::string whole = pattern;
    const std::size_t slash = whole.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : whole.substr(0, slash);
    const std::string wildcard = slash == std::string::npos ? whole : whole.substr(slash + 1);

    const FolderListing listing(folder);
    if (!listing.dir) {
        // A folder that is not there has no pictures; one that cannot be read says why.
        const int error = errno;
        if (error != ENOENT)
            tell("cannot list " + shortPath(folder) + ": " + std::strerror(error),
                 "list " + folder);
        return;
    }
    while (const dirent* entry = readdir(listing.dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' || fnmatch(wildcard.c_str(), name, 0) != 0) continue;
        // Read-only files are found like any other: only reading them counts.
        if (isReadableFile(folder + "/" + name)) list.emplace_back(name);
    }
}

std::vector<std::string> listPictures(const std::string& folder) {
    std::vector<std::string> names;
    for (const char* type : kPictureTypes)
        getAllMusic(names, (folder + "/*." + type).c_str());
    return names;
}
