/*
 * Keeps the sound choice in a one-line text file under the player's configuration folder. The path
 * comes from two environment values, and an empty path means there is nowhere to save. Reading
 * falls back to sound on; writing makes the folders, fills a temporary file and moves it into
 * place.
 */
#include "shell/soundsetting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

namespace {
constexpr const char* kOffLine = "sound=off";
constexpr const char* kOnLine = "sound=on";

bool isAbsolute(const char* path) { return path && path[0] == '/'; }

bool makeFolders(const std::string& folder) {
    // Searching from 1 skips the root slash: "/a/b/c" makes "/a", "/a/b" and "/a/b/c", the last
    // when no slash is left. A part that exists is fine, as mostly they all do.
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        // A signal may interrupt a write before any byte went out, which is no failure; a short
        // write just goes on from done.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

std::string soundSettingPath(const char* xdgConfigHome, const char* home) {
    // A relative XDG folder is to be ignored, as if it were unset.
    if (isAbsolute(xdgConfigHome)) return std::string(xdgConfigHome) + "/enclose/sound";
    if (isAbsolute(home)) return std::string(home) + "/.config/enclose/sound";
    return "";
}

bool readSoundOff(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    // The whole line must match, so a trailing space already reads as sound on.
    return in && std::getline(in, line) && line == kOffLine;
}

bool writeSoundOff(const std::string& path, bool off) {
    const size_t slash = path.rfind('/');
    // Refuses a path without a folder part, and a file directly in the root folder.
    if (path.empty() || slash == std::string::npos || slash == 0) return false;
    if (!makeFolders(path.substr(0, slash))) return false;

    const std::string temporary = path + ".new";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    // The data must be on the disk before the rename, or a crash could leave the new name on an
    // empty file.
    const bool written = writeAll(fd, std::string(off ? kOffLine : kOnLine) + "\n") && fsync(fd) == 0;
    // Closed even after a failed write, so the descriptor is not leaked.
    const bool closed = close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
