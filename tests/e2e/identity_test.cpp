// How the game introduces itself: its options answer on the terminal without a
// window, and its window carries the name, class and icon a desktop groups it by.
#include "harness/game_test.h"
#include "harness/wait.h"
#include "xprop.h"

#include <string>
#include <vector>

namespace {

struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> inStdout;  // each found there; none: stdout empty
    std::vector<std::string> inStderr;  // each found there; none: stderr empty
};
void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

const OptionCase kOptionCases[] = {
    {"Help",
     {"--help"},
     0,
     {"Usage: enclose [OPTION]...\n", "--version", "right button",
      "$XDG_DATA_HOME/enclose/score.kvd"},
     {}},
    {"Version", {"--version"}, 0, {"enclose " ENCLOSE_VERSION "\n"}, {}},
    {"UnknownOption",
     {"--fly"},
     2,
     {},
     {"enclose: unknown option '--fly'\nUsage: enclose [OPTION]...\n", "--help"}},
    {"StrayArgument", {"--help", "now"}, 2, {}, {"enclose: unknown option 'now'\n", "Usage:"}},
};

class OptionsTest : public GameTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionsTest, AnswersWithoutAWindow) {
    const OptionCase& c = GetParam();
    GameOptions options;
    options.args = c.args;
    ASSERT_TRUE(launch(options));
    EXPECT_EQ(game().waitForExit().describe(), "exit code " + std::to_string(c.exitCode));
    // Each stream starts with the first text expected of it (nothing, such as "Loading
    // data", comes before) and holds the others; a stream with none expected is empty.
    auto check = [](const std::string& text, const std::vector<std::string>& parts) {
        if (parts.empty()) {
            EXPECT_EQ(text, "");
            return;
        }
        EXPECT_EQ(text.rfind(parts.front(), 0), 0u) << text;
        for (const std::string& part : parts) EXPECT_NE(text.find(part), std::string::npos) << text;
    };
    check(game().stdoutText(), c.inStdout);
    check(game().stderrText(), c.inStderr);
    EXPECT_FALSE(game().sawWindowMapped(GameHarness::kWindowWidthPx, GameHarness::kWindowHeightPx));
}

INSTANTIATE_TEST_SUITE_P(CommandLine, OptionsTest, ::testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

class WindowIdentityTest : public GameTest {};

TEST_F(WindowIdentityTest, TitleClassAndIcon) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(game().waitForWindow());
    // The icon is set just after the window maps: read until it shows, or the bound.
    std::string props;
    waitFor([&] {
        props = windowIdentity(game().display(), game().window(), game().rootDir());
        return props.find("Icon (48 x 48)") != std::string::npos;
    }, GameHarness::kTimeoutMs);
    EXPECT_NE(props.find("WM_CLASS(STRING) = \"enclose\", \"" ENCLOSE_WINDOW_CLASS "\"\n"),
              std::string::npos)
        << props;
    EXPECT_NE(props.find("WM_NAME(STRING) = \"Enclose\"\n"), std::string::npos) << props;
    for (const char* size : {"Icon (16 x 16)", "Icon (32 x 32)", "Icon (48 x 48)"})
        EXPECT_NE(props.find(size), std::string::npos) << props;
}

}  // namespace
