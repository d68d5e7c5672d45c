/*
 * Settles which folders the game reads from and writes to. findPaths starts from the current
 * folder and changes to installed paths only when the data folder exists relative to the binary;
 * the GamePaths methods then append names to the two folders. gamePaths does this once per
 * process, and scoreFileMade is the one that also asks for the player's folder to be made.
 */
#include "files/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "files/wholefile.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kScoreFileName = "score.kvd";
constexpr const char* kReplayFolderName = "replays";
constexpr const char* kGameFolderName = "enclose";

// The home folder from the environment, else from the user database.
std::string homeFolder(const char* home) {
    if (home && home[0] == '/') return home;
    // getpwuid gives null when the user has no entry; the empty result then tells userDataHome
    // that there is no home.
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string userDataHome(const char* home, const char* xdgDataHome) {
    // Relative values are invalid by the base directory rules and left aside.
    if (xdgDataHome && xdgDataHome[0] == '/') return xdgDataHome;
    const std::string base = homeFolder(home);
    return base.empty() ? "" : base + "/.local/share";
}
}  // namespace

std::string GamePaths::dataFile(const std::string& relative) const {
    return dataDir + "/" + relative;
}

std::string GamePaths::scoreFile() const {
    return userDir.empty() ? kScoreFileName : userDir + "/" + kScoreFileName;
}

std::string GamePaths::replayFolder() const {
    return userDir.empty() ? kReplayFolderName : userDir + "/" + kReplayFolderName;
}

std::vector<std::string> GamePaths::pictureFolders() const {
    std::vector<std::string> folders{dataFile("pics")};
    if (!userDir.empty()) folders.push_back(userDir + "/pics");
    return folders;
}

GamePaths findPaths(const std::string& exePath, const std::string& dataFromBinary,
                    const char* home, const char* xdgDataHome) {
    // These are the source-tree paths, which both early returns below hand back unchanged.
    GamePaths paths{".", ""};
    if (exePath.empty()) return paths;
    // "/usr/bin/game" with "../share/game" gives "/usr/share/game". The ".." is resolved in the
    // text alone, without following links, which is why exePath must come with its links resolved.
    const std::string installedData =
        (fs::path(exePath).parent_path() / dataFromBinary).lexically_normal().string();
    if (!isFolder(installedData)) return paths;
    paths.dataDir = installedData;
    // With no home to be found, userDir stays empty although the data is installed, and scores and
    // replays go to the current folder.
    const std::string dataHome = userDataHome(home, xdgDataHome);
    if (!dataHome.empty())
        paths.userDir = (fs::path(dataHome) / kGameFolderName).lexically_normal().string();
    return paths;
}

const GamePaths& gamePaths() {
    // The first call fixes the result; later changes to the environment have no effect.
    static const GamePaths paths = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        // When the link cannot be read, the empty name makes findPaths return the source-tree
        // paths.
        return findPaths(ec ? "" : exe.string(), ENCLOSE_DATA_FROM_BINARY, std::getenv("HOME"),
                         std::getenv("XDG_DATA_HOME"));
    }();
    return paths;
}

std::string scoreFileMade() {
    const GamePaths& paths = gamePaths();
    if (!paths.userDir.empty()) makePrivateFolders(paths.userDir);
    return paths.scoreFile();
}
