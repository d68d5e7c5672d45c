#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The player's choices kept between runs, in the file "settings" of the game's
// configuration folder: one "key = value" line each.
struct Settings {
    bool soundOff = false;
    // The window's scale; 0 when none was chosen (the largest that fits the desktop).
    int scale = 0;
    bool fullScreen = false;

    bool operator==(const Settings& o) const {
        return soundOff == o.soundOff && scale == o.scale && fullScreen == o.fullScreen;
    }
    bool operator!=(const Settings& o) const { return !(*this == o); }
};

// A settings file larger than this is refused unread.
constexpr std::size_t kMaxSettingsBytes = 4096;
// Scales above this are no scale a window of ours had.
constexpr int kLargestSettingScale = 16;

// $XDG_CONFIG_HOME/enclose when that variable is an absolute path, else
// $HOME/.config/enclose; empty when neither gives an absolute folder. The arguments are
// the variables' values, null when unset.
std::string configFolder(const char* xdgConfigHome, const char* home);

// The settings in text, after a UTF-8 byte order mark at its start. Known keys with a
// value they take set their field; blank lines and lines starting with '#' are
// skipped; every other line is left aside and described in faults (when given), e.g.
// "line 3: scale = 0".
Settings parseSettings(const std::string& text, std::vector<std::string>* faults);
// The file's text for settings; a scale of 0 is left out.
std::string settingsText(const Settings& settings);

// True when the old one-line sound file at path says the sound is off: its first line
// is exactly "sound=off". False when missing, unreadable or saying anything else.
bool readSoundOff(const std::string& path);

// The settings file of a configuration folder. A damaged, unreadable or unwritable
// file never stops the game: it says so in one line and the defaults serve.
class SettingsFile {
public:
    // folder: where the file lies; empty to keep nothing between runs.
    explicit SettingsFile(std::string folder);

    // Reads the file. Without one, the old "sound" file of earlier versions is read
    // once and its choice carried over into a new settings file.
    Settings load();
    // Writes settings whole or not at all, making the folder (private) when missing.
    // False on failure, with one line said and the old file untouched.
    bool save(const Settings& settings);

    std::string path() const;

private:
    std::string folder;
};
