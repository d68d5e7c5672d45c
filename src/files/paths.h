#pragma once

#include <string>
#include <vector>

// Where the game reads its data and keeps the player's files. An installed game
// finds its data beside its binary and keeps scores and own pictures in the player's
// data folder; run from the source tree it uses the current folder, as it always has.
struct GamePaths {
    // Holds pics/ and mice/: "." in the source tree.
    std::string dataDir;
    // The player's folder of the game (XDG data home + "/enclose"); empty in the
    // source tree.
    std::string userDir;

    // A data file by its name under dataDir, e.g. "pics/fonts.dat" -> "./pics/fonts.dat".
    std::string dataFile(const std::string& relative) const;
    // "score.kvd" in the source tree, else userDir + "/score.kvd".
    std::string scoreFile() const;
    // Where the games behind the table's scores are kept: "replays" in the source
    // tree, else userDir + "/replays".
    std::string replayFolder() const;
    // The folders whose pictures a level chooses from: the game's own first.
    std::vector<std::string> pictureFolders() const;
};

// The paths for a binary at exePath (absolute, links resolved): installed when the
// data folder lies at dataFromBinary relative to the binary's folder. The player's
// folder comes from xdgDataHome when it is an absolute path, else from home +
// "/.local/share"; either may be null (unset).
GamePaths findPaths(const std::string& exePath, const std::string& dataFromBinary,
                    const char* home, const char* xdgDataHome);

// The paths of this process, worked out once from /proc/self/exe and the environment.
const GamePaths& gamePaths();

// The path of the score file, with the player's folder made (mode 0700, parents
// too) when it is missing. A folder that cannot be made leaves the path as it is:
// saving there then fails with its own message.
std::string scoreFileMade();
