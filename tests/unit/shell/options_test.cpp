/*
 * Checks the command line parser and the usage and version texts. Rows of arguments pass through
 * argvOf, which puts a program name in front, and then into parseOptions; the error text and
 * options that come back are compared with the row. Where a row expects an error, only the error
 * text is compared. parseOptions and usageText run both without a table and with kValueRows, a
 * small table defined below with one value option.
 */
#include "shell/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// help and version count only when error is empty: the row unknown_after_known has help true, but
// the test returns before comparing it.
struct ArgsCase {
    const char* name;
    std::vector<const char*> args;  // after the program's name
    bool help;
    bool version;
    std::string error;
};
// GoogleTest finds this overload by the argument's type when it prints a parameter, so a failure
// shows the row's name and not the bytes of the struct.
void PrintTo(const ArgsCase& c, std::ostream* out) { *out << c.name; }

// Errors quote the whole argument, and "--help=1" is not split at the equals sign.
const ArgsCase kArgsCases[] = {
    {"none", {}, false, false, ""},
    {"help", {"--help"}, true, false, ""},
    {"version", {"--version"}, false, true, ""},
    {"both", {"--version", "--help"}, true, true, ""},
    {"unknown", {"--bogus"}, false, false, "unknown option '--bogus'"},
    {"short_form_unknown", {"-h"}, false, false, "unknown option '-h'"},
    {"plain_argument", {"level2"}, false, false, "unknown option 'level2'"},
    {"help_with_value", {"--help=1"}, false, false, "unknown option '--help=1'"},
    {"unknown_after_known", {"--help", "--x"}, true, false, "unknown option '--x'"},
};

// Takes the list by value, so the insertion changes only the copy: {"--help"} becomes {"enclose",
// "--help"} with a count of 2. Unlike the argv of main, the array has no null pointer at its end,
// so a parser must go by the count.
std::vector<const char*> argvOf(std::vector<const char*> args) {
    args.insert(args.begin(), "enclose");
    return args;
}

class ParseOptionsTest : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(ParseOptionsTest, ReadsTheGamesOptions) {
    const ArgsCase& c = GetParam();
    const std::vector<const char*> argv = argvOf(c.args);
    const ParsedOptions parsed = parseOptions(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(parsed.error, c.error);
    if (!c.error.empty()) return;
    EXPECT_EQ(parsed.options.help, c.help);
    EXPECT_EQ(parsed.options.version, c.version);
}

TEST(ParseOptions, ScaleMuteAndFullScreen) {
    struct Case {
        std::vector<const char*> args;
        std::string error;
        int scale;
        bool mute;
        // The default lets rows that expect no full screen leave this field out.
        bool fullscreen = false;
    };
    // A scale of 0 is the result when no --scale is given, yet a typed "0" is refused. Of two
    // scales the last wins, so 2 and then 4 gives 4. "22" is refused although "2" is accepted, so
    // a check of the first digit alone would fail here. --fullscreen takes no value, so the "1"
    // after it is read as an option of its own.
    const Case cases[] = {
        {{}, "", 0, false},
        {{"--scale", "3"}, "", 3, false},
        {{"--scale", "2", "--scale", "4", "--mute"}, "", 4, true},
        {{"--mute"}, "", 0, true},
        {{"--scale"}, "option '--scale' needs a value", 0, false},
        {{"--scale", "5"}, "bad value '5' for option '--scale'", 0, false},
        {{"--scale", "0"}, "bad value '0' for option '--scale'", 0, false},
        {{"--scale", "22"}, "bad value '22' for option '--scale'", 0, false},
        {{"--scale", ""}, "bad value '' for option '--scale'", 0, false},
        {{"--scale", "-1"}, "bad value '-1' for option '--scale'", 0, false},
        {{"--scale=2"}, "unknown option '--scale=2'", 0, false},
        {{"--fullscreen"}, "", 0, false, true},
        {{"--scale", "3", "--fullscreen", "--mute"}, "", 3, true, true},
        {{"--fullscreen", "1"}, "unknown option '1'", 0, false},
    };
    for (const Case& c : cases) {
        const std::vector<const char*> argv = argvOf(c.args);
        const ParsedOptions parsed = parseOptions(static_cast<int>(argv.size()), argv.data());
        // back() must not be called on an empty list, so the row without arguments gets a label of
        // its own.
        const std::string name = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(parsed.error, c.error) << name;
        if (!c.error.empty()) continue;
        EXPECT_EQ(parsed.options.scale, c.scale) << name;
        EXPECT_EQ(parsed.options.mute, c.mute) << name;
        EXPECT_EQ(parsed.options.fullscreen, c.fullscreen) << name;
    }
}

// The last argument builds each test's name from the row's name, so these names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Arguments, ParseOptionsTest, ::testing::ValuesIn(kArgsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A table with an option that takes a value, the way a new option is added.
const std::vector<OptionRow> kValueRows = {
    {"--help", nullptr, "show this help and exit",
     [](Options& o, const char*) { return o.help = true; }},
    {"--level", "N", "a test option with a digit for its value",
     [](Options& o, const char* v) {
         // version serves here as the place to store the value: "1" makes it true, other values
         // false.
         o.version = v[0] == '1';
         // Accepts exactly one digit: "x" fails the range, and "12" fails because its second
         // character is not the end. An empty text already fails the first comparison, so v[1] is
         // not read beyond it. Returning false is what leads to the "bad value" error.
         return v[0] >= '0' && v[0] <= '9' && v[1] == '\0';
     }},
};

TEST(ParseOptions, ValueOptionsTakeTheNextArgument) {
    struct Case {
        std::vector<const char*> args;
        std::string error;
        bool stored;
    };
    // In the second row --help follows the value and is still accepted, so parsing goes on after
    // the value has been taken.
    const Case cases[] = {
        {{"--level", "1"}, "", true},
        {{"--level", "0", "--help"}, "", false},
        {{"--level"}, "option '--level' needs a value", false},
        {{"--level", "x"}, "bad value 'x' for option '--level'", false},
    };
    for (const Case& c : cases) {
        const std::vector<const char*> argv = argvOf(c.args);
        const ParsedOptions parsed =
            parseOptions(static_cast<int>(argv.size()), argv.data(), kValueRows);
        EXPECT_EQ(parsed.error, c.error) << c.args.size() << " arguments";
        if (c.error.empty()) {
            EXPECT_EQ(parsed.options.version, c.stored);
        }
    }
}

// Every row's line in the usage: its name (and value) and its help, the help texts
// starting in one column.
TEST(UsageText, ListsEveryRowInOneColumn) {
    const std::string text = usageText(kValueRows);
    // "--help" and 10 spaces, like "--level N" and 7 spaces, make 16 characters, so both help
    // texts start in the same column.
    EXPECT_NE(text.find("\n  --help          show this help and exit\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  --level N       a test option with a digit for its value\n"),
              std::string::npos)
        << text;
    // rfind from position 0 can match only at the start, which makes this a test of how the text
    // begins.
    EXPECT_EQ(text.rfind("Usage: enclose [OPTION]...\n", 0), 0u);
    EXPECT_EQ(text.back(), '\n');
}

TEST(UsageText, TheGamesUsageNamesItsOptionsKeysAndFiles) {
    const std::string text = usageText();
    for (const char* part : {"--help", "--version", "--fullscreen", "F11", "left button",
                             "right button", "Escape",
                             "$XDG_DATA_HOME/enclose/score.kvd", "~/.local/share/enclose",
                             "$XDG_DATA_HOME/enclose/pics/", "./score.kvd"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << "fits a terminal: " << line;
}

TEST(VersionText, IsTheNameAndAThreePartVersion) {
    const std::string text = versionText();
    // Must stop the test on failure: the substr(8) below skips the 8 characters of "enclose " and
    // would throw on a shorter text.
    ASSERT_EQ(text.rfind("enclose ", 0), 0u) << text;
    int parts = 0;
    std::istringstream version(text.substr(8));
    for (std::string part; std::getline(version, part, '.');) {
        // Splitting at dots leaves the final newline on the last part: "1.2.3\n" gives "1", "2"
        // and "3\n". It has to go before the check for digits.
        if (!part.empty() && part.back() == '\n') part.pop_back();
        EXPECT_FALSE(part.empty());
        EXPECT_EQ(part.find_first_not_of("0123456789"), std::string::npos) << text;
        ++parts;
    }
    EXPECT_EQ(parts, 3) << text;
    EXPECT_EQ(text.back(), '\n');
}

}  // namespace
