/*
 * Turns the command line into an Options value and builds the texts of --help and --version. The
 * parser walks the arguments from left to right, looks each up in a table of rows by its exact
 * name and lets the row's function check and store the value; the first argument it cannot use
 * ends the walk with an error text. The help text is made from the same kind of table, so a row
 * added there is both understood and listed. The overloads that take rows do the work, and the
 * short ones hand them the game's own table.
 */
#include "shell/options.h"

#include <algorithm>
#include <cstring>

#include "draw/scaling.h"

namespace {
// The lambdas capture nothing, which lets them convert to the plain function pointer in OptionRow.
// A flag's lambda returns its own assignment, which is true, so a flag is never refused.
const std::vector<OptionRow> kOptionRows = {
    {"--help", nullptr, "show this help and exit",
     [](Options& o, const char*) { return o.help = true; }},
    {"--version", nullptr, "show the version and exit",
     [](Options& o, const char*) { return o.version = true; }},
    {"--scale", "N", "show each game pixel N by N, N from 1 to 4, from now on\n"
     "                  (default: the last chosen, or the largest whose window\n"
     "                  fits the desktop)",
     [](Options& o, const char* v) {
         // Exactly one digit passes. An empty value fails the first test, since its end mark is
         // below '1', so v[1] is read only after a real character; "12" fails on v[1], and "3" is
         // stored as 3.
         if (v[0] < '1' || v[0] > '0' + kMaxFrameScale || v[1] != '\0') return false;
         o.scale = v[0] - '0';
         return true;
     }},
    {"--mute", nullptr, "start with the sound off, for this run",
     [](Options& o, const char*) { return o.mute = true; }},
    {"--fullscreen", nullptr, "start full screen, for this run (F11 switches and\n"
     "                  is remembered)",
     [](Options& o, const char*) { return o.fullscreen = true; }},
    {"--replay", "FILE", "watch the game recorded in FILE, then go to the menu",
     [](Options& o, const char* v) {
         // Only an empty name is refused here; whether the file can be read is not looked at.
         o.replay = v;
         return !o.replay.empty();
     }},
};

const OptionRow* findRow(const std::vector<OptionRow>& rows, const char* argument) {
    for (const OptionRow& row : rows)
        if (std::strcmp(row.name, argument) == 0) return &row;
    return nullptr;
}

constexpr const char* kUsageHead =
    "Usage: enclose [OPTION]...\n"
    "Grow walls across the field to close off areas without balls and uncover the\n"
    "level's picture. Fill more than 79 per cent before the clock runs out.\n"
    "\n"
    "Options:\n";

constexpr const char* kUsageTail =
    "\n"
    "Keys and buttons:\n"
    "  left button     start a wall at the pointer\n"
    "  right button    switch the wall between vertical and horizontal\n"
    "  arrow keys      move the pointer by one cell in a level\n"
    "  Space, Tab      start a wall, switch its direction\n"
    "  Up, Down, Enter choose and press a button of the menu\n"
    "  P, Pause        pause the level and go on\n"
    "  M               sound off or on\n"
    "  F11             full screen or the window\n"
    "  Escape          give up the game\n"
    "  close button    quit at once\n"
    "  1 ... 9, 0      watch the kept game of that rank of the menu's Top 10\n"
    "  P, F, Right     while watching: pause, go faster (2, 4, 8 times, normal)\n"
    "\n"
    "Files:\n"
    "  $XDG_DATA_HOME/enclose/score.kvd  the ten best scores of the player\n"
    "                                    (default ~/.local/share/enclose/score.kvd)\n"
    "  $XDG_DATA_HOME/enclose/replays/   the games behind the ten best scores\n"
    "  $XDG_DATA_HOME/enclose/pics/      the player's own pictures (.png .tga .bmp\n"
    "                                    .pcx .lbm), chosen along with the game's own\n"
    "  $XDG_CONFIG_HOME/enclose/settings the sound, the scale and full screen as last\n"
    "                                    chosen (default ~/.config/enclose/settings)\n"
    "Run from its source folder, the game reads ./pics and ./mice and keeps\n"
    "./score.kvd and ./replays.\n";

// The continuation lines inside the table's help texts are indented by hand to this column, so
// both must change together.
constexpr int kHelpColumn = 18;
}  // namespace

ParsedOptions parseOptions(int argc, const char* const* argv) {
    return parseOptions(argc, argv, kOptionRows);
}

// Of an option given twice the later value stands: "--scale 2 --scale 3" gives 3. After an error,
// options still holds what was stored before it, so look at error first.
ParsedOptions parseOptions(int argc, const char* const* argv, const std::vector<OptionRow>& rows) {
    ParsedOptions parsed;
    for (int i = 1; i < argc; ++i) {
        const OptionRow* row = findRow(rows, argv[i]);
        if (!row) {
            parsed.error = std::string("unknown option '") + argv[i] + "'";
            return parsed;
        }
        const char* value = nullptr;
        if (row->valueName) {
            if (i + 1 >= argc) {
                parsed.error = std::string("option '") + argv[i] + "' needs a value";
                return parsed;
            }
            // The next argument is the value whatever it looks like, and ++i keeps the loop from
            // reading it again as an option: "--scale --mute" is a bad value, not a missing one.
            value = argv[++i];
        }
        // value is null for a row without a valueName, so the apply of such a row must return
        // true: the message below needs a real string.
        if (!row->apply(parsed.options, value)) {
            parsed.error = std::string("bad value '") + value + "' for option '" + row->name + "'";
            return parsed;
        }
    }
    return parsed;
}

std::string usageText() { return usageText(kOptionRows); }

std::string usageText(const std::vector<OptionRow>& rows) {
    std::string text = kUsageHead;
    for (const OptionRow& row : rows) {
        std::string left = std::string("  ") + row.name;
        if (row.valueName) left += std::string(" ") + row.valueName;
        // At least one space follows even a long name: "  --scale N" has 11 characters and grows
        // to 18, while a left part of 20 would grow to 21.
        left.resize(std::max<size_t>(left.size() + 1, kHelpColumn), ' ');
        text += left + row.help + "\n";
    }
    return text + kUsageTail;
}

std::string versionText() { return "enclose " + gameVersion() + "\n"; }

std::string gameVersion() { return ENCLOSE_VERSION; }
