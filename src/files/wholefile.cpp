/*
 * Replaces files through a temporary beside them, and clears away temporaries left behind.
 * writeFileWhole keeps a fixed order: create, set the mode, write, fsync, close, rename, sync the
 * folder. The data is synced before the rename, so path does not come to name a half-written file.
 * removeLeftoverTemps knows the temporaries by the same infix and suffix length that
 * writeFileWhole builds into their names.
 */
#include "files/wholefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "report/report.h"

namespace fs = std::filesystem;


bool isFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool makePrivateFolders(const std::string& folder) {
    if (folder.empty() || isFolder(folder)) return isFolder(folder);
    const std::string parent = fs::path(folder).parent_path().string();
    // The result for the parent can be ignored: if it could not be made, the mkdir below fails as
    // well. The recursion ends at a folder that exists, at an empty parent, or at a root, which is
    // its own parent.
    if (parent != folder && !parent.empty()) makePrivateFolders(parent);
    // Another start of the game may make it at the same moment.
    return (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) && isFolder(folder);
}

bool writeFully(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, yet callers report it.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void removeLeftoverTemps(const std::string& folder,
                         const std::function<bool(const std::string& base)>& isBase) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    // Names are gathered first and removed after the listing is closed, so the folder does not
    // change under readdir.
    std::vector<std::string> stale;
    const std::size_t tail = std::strlen(kTempInfix) + kTempSuffixChars;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // tail is 4 + 6 = 10, so "settings.tmpa1B2c3", 18 characters long, has its infix at 8 and
        // the base "settings". A name with nothing before the infix is skipped.
        if (name.size() <= tail) continue;
        const std::size_t infix = name.size() - tail;
        if (name.compare(infix, std::strlen(kTempInfix), kTempInfix) != 0) continue;
        if (!std::all_of(name.end() - kTempSuffixChars, name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            continue;
        if (isBase(name.substr(0, infix))) stale.push_back(folder + "/" + name);
    }
    closedir(dir);
    // lstat looks at a link itself, so a symbolic link of such a name is no regular file here and
    // stays.
    struct stat st;
    for (const std::string& path : stale)
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1)
            unlink(path.c_str());
}

bool writeFileWhole(const std::string& path, const void* bytes, std::size_t size, unsigned mode,
                    std::string* why) {
    // mkostemp's pattern: six X.
    static_assert(kTempSuffixChars == 6, "mkostemp makes six characters");
    const std::string pattern = path + kTempInfix + std::string(kTempSuffixChars, 'X');
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    // Exclusive and of a fresh name: nothing left at any name can be written through.
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        *why = "cannot create a file in " + shortPath(folderOf(path)) + ": " + std::strerror(errno);
        return false;
    }
    std::string failed;
    // mkostemp creates the file with mode 0600, so any other mode has to be set explicitly, and
    // before the rename shows the file under its final name.
    if (fchmod(fd, mode) != 0)
        failed = "cannot set the permissions of ";
    else if (!writeFully(fd, bytes, size) || fsync(fd) != 0)
        failed = "cannot write ";
    // Kept at once, because close and unlink may change errno. If nothing has failed so far the
    // value means nothing, and it is not used unless a later step sets it anew.
    int err = errno;
    // close can still report a failed write, so the rename waits for it. An earlier failure keeps
    // its own message and error.
    if (close(fd) != 0 && failed.empty()) {
        failed = "cannot write ";
        err = errno;
    }
    if (failed.empty() && std::rename(temp.data(), path.c_str()) != 0) {
        failed = "cannot rename ";
        err = errno;
    }
    if (!failed.empty()) {
        unlink(temp.data());
        *why = failed + shortPath(temp.data()) + ": " + std::strerror(err);
        return false;
    }
    syncFolderOf(path);
    return true;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void syncFolderOf(const std::string& path) {
    const int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}
