#pragma once

#include <string>
#include <vector>

// What the command line asks for. A new option adds a field here and a row to the
// game's table in options.cpp; the usage text is made from that table.
struct Options {
    bool help = false;
    bool version = false;
    int scale = 0;      // 0: the largest that fits the desktop
    bool mute = false;  // sound off for this run, whatever was kept
    bool fullscreen = false;
    std::string replay;  // a record to watch before the menu
};

// One option of a table: its name, the name of its value if it takes one (the next
// argument), one line of help, and how it is stored.
struct OptionRow {
    const char* name;       // "--help"
    const char* valueName;  // null for an option without a value, else e.g. "N"
    const char* help;
    // Stores the option; false when the value is not one the option takes.
    bool (*apply)(Options& options, const char* value);
};

// The outcome of reading the command line: the options, or the reason it was refused.
struct ParsedOptions {
    Options options;
    std::string error;  // empty when every argument was understood
};

// Reads argv[1] to argv[argc - 1] against rows (the game's own table by default).
// Anything that is not a known option, a value option without its value or a value
// the option refuses makes error say which argument.
ParsedOptions parseOptions(int argc, const char* const* argv);
ParsedOptions parseOptions(int argc, const char* const* argv, const std::vector<OptionRow>& rows);

// The text of --help: what the game is, the options of rows (the game's own table by
// default), the keys and the files, ending with a newline.
std::string usageText();
std::string usageText(const std::vector<OptionRow>& rows);

// The text of --version: "enclose " and the version, ending with a newline.
std::string versionText();
// The version alone, e.g. "1.0.0": what a record says made it.
std::string gameVersion();
