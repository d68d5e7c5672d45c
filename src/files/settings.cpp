/*
 * Turns the player's choices into text and back, and keeps them in a file. load gets the bytes
 * from readPlainFile, parseSettings splits them into lines, and apply sets one field for each good
 * line on top of the defaults, so a damaged line costs only its own setting. save goes the other
 * way, through settingsText and writeFileWhole. When there is no settings file, load takes the
 * choice from the old sound file and calls save itself. With an empty folder both do nothing and
 * report no failure.
 */
#include "files/settings.h"

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <cstdio>

#include "files/plainfile.h"
#include "files/wholefile.h"
#include "report/report.h"

namespace {
constexpr const char* kFileName = "settings";
constexpr const char* kOldSoundFileName = "sound";
constexpr const char* kOldOffLine = "sound=off";
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
// Readable by the player alone.
constexpr unsigned kSettingsMode = 0600;

// An empty string fails like null does, since its first character is the terminator.
bool isAbsolute(const char* path) { return path && path[0] == '/'; }

// Also takes off the '\r' of lines that end in CR LF. The casts matter because isspace does not
// accept the negative values a plain char can have.
std::string trimmed(const std::string& text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(start, end - start);
}

// yes is the value stored for yesWord, and noWord stores its opposite: "sound" passes false
// because "on" has to clear soundOff. Case counts, and any other word leaves out as it was.
bool parseYesNo(const std::string& value, bool yes, const char* yesWord, const char* noWord,
                bool* out) {
    if (value == yesWord) *out = yes;
    else if (value == noWord) *out = !yes;
    else return false;
    return true;
}

// Sets the field of key from value; false when the key is unknown or the value not one
// it takes.
bool apply(Settings& s, const std::string& key, const std::string& value) {
    if (key == "sound") return parseYesNo(value, false, "on", "off", &s.soundOff);
    if (key == "fullscreen") return parseYesNo(value, true, "yes", "no", &s.fullScreen);
    if (key == "scale") {
        // At most two digits, so the sum cannot overflow: "12" gives 1, then 1 * 10 + 2 = 12. "0"
        // and "17" are refused, while "08" passes as 8. The field is set only after every check.
        if (value.size() != 1 && value.size() != 2) return false;
        int scale = 0;
        for (char c : value) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            scale = scale * 10 + (c - '0');
        }
        if (scale < 1 || scale > kLargestSettingScale) return false;
        s.scale = scale;
        return true;
    }
    return false;
}
}  // namespace

std::string configFolder(const char* xdgConfigHome, const char* home) {
    // A relative XDG folder is to be ignored, as if it were unset.
    if (isAbsolute(xdgConfigHome)) return std::string(xdgConfigHome) + "/enclose";
    if (isAbsolute(home)) return std::string(home) + "/.config/enclose";
    return "";
}

Settings parseSettings(const std::string& text, std::vector<std::string>* faults) {
    Settings settings;
    // A byte order mark some editors write before the first line.
    std::size_t start = text.rfind(kByteOrderMark, 0) == 0 ? std::strlen(kByteOrderMark) : 0;
    // number counts blank and comment lines too, so it is the line an editor shows. When the last
    // line has no newline, end becomes the text's size and start goes one past it, which ends the
    // loop.
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        // The first '=' splits the line, and any later one stays in the value. A key given twice
        // keeps its last accepted value.
        const std::size_t equals = line.find('=');
        const bool ok = equals != std::string::npos &&
                        apply(settings, trimmed(line.substr(0, equals)),
                              trimmed(line.substr(equals + 1)));
        if (!ok && faults) {
            // Printable bytes only, and not too many of them, in the line that says so.
            std::string shown;
            for (char c : line.substr(0, 40))
                shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
            faults->push_back("line " + std::to_string(number) + ": " + shown);
        }
    }
    return settings;
}

std::string settingsText(const Settings& s) {
    std::string text = std::string("sound = ") + (s.soundOff ? "off" : "on") + "\n";
    // apply refuses a scale of 0, so writing one would make the next load report a damaged line.
    if (s.scale > 0) text += "scale = " + std::to_string(s.scale) + "\n";
    text += std::string("fullscreen = ") + (s.fullScreen ? "yes" : "no") + "\n";
    return text;
}

bool readSoundOff(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::string why;
    if (!readPlainFile(path.c_str(), kMaxSettingsBytes, &bytes, &why)) return false;
    const std::string text(bytes.begin(), bytes.end());
    // Without a newline find gives npos, and substr then takes the whole text. Nothing is trimmed,
    // so even a trailing space makes the comparison fail.
    return text.substr(0, text.find('\n')) == kOldOffLine;
}

SettingsFile::SettingsFile(std::string folderPath) : folder(std::move(folderPath)) {}

std::string SettingsFile::path() const { return folder + "/" + kFileName; }

Settings SettingsFile::load() {
    if (folder.empty()) return {};
    std::vector<unsigned char> bytes;
    std::string why;
    bool missing = false;
    if (!readPlainFile(path().c_str(), kMaxSettingsBytes, &bytes, &why, &missing)) {
        // A settings file that exists but cannot be read ends here, so the old sound choice never
        // replaces it.
        if (!missing) {
            tell(shortPath(path()) + ": " + why + "; using the default settings",
                 "settings unread");
            return {};
        }
        Settings carried;
        const std::string old = folder + "/" + kOldSoundFileName;
        carried.soundOff = readSoundOff(old);
        // Only a plain file is carried over: opening a pipe of that name would wait for ever.
        struct stat st {};
        // save stands last in the condition, so it runs only when there is an old file, and that
        // file goes only once its choice is in the new one. After a failed save it stays, and the
        // next load tries again.
        if (lstat(old.c_str(), &st) == 0 && S_ISREG(st.st_mode) && save(carried))
            std::remove(old.c_str());
        return carried;
    }
    std::vector<std::string> faults;
    const Settings settings = parseSettings(std::string(bytes.begin(), bytes.end()), &faults);
    // Only the first fault is quoted; three faults end the message with "and 2 more".
    if (!faults.empty())
        tell(shortPath(path()) + ": ignored " + faults.front() +
                 (faults.size() > 1 ? " and " + std::to_string(faults.size() - 1) + " more"
                                    : ""),
             "settings damaged");
    return settings;
}

bool SettingsFile::save(const Settings& settings) {
    if (folder.empty()) return true;
    const std::string text = settingsText(settings);
    // makePrivateFolders gives no reason, so this text is the one told when it fails; a failing
    // writeFileWhole puts its own in place.
    std::string why = "cannot make the folder";
    if (makePrivateFolders(folder) &&
        writeFileWhole(path(), text.data(), text.size(), kSettingsMode, &why))
        return true;
    tell("cannot save the settings in " + shortPath(path()) + ": " + shortPath(why),
         "settings unsaved");
    return false;
}
