#include "shell/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct OptionCase {
    std::vector<const char*> args;  // after the program's name
    bool ok;
    int scale;
    std::string error;
};

TEST(Options, ReadsTheScaleAndRefusesAnythingElse) {
    const OptionCase cases[] = {
        {{}, true, 0, ""},
        {{"--scale", "3"}, true, 3, ""},
        {{"--scale=1"}, true, 1, ""},
        {{"--scale", "2", "--scale", "4"}, true, 4, ""},
        {{"--scale"}, false, 0, "--scale wants a whole number from 1 to 4"},
        {{"--scale", "5"}, false, 0, "--scale wants a whole number from 1 to 4"},
        {{"--scale", "0"}, false, 0, "--scale wants a whole number from 1 to 4"},
        {{"--scale", "22"}, false, 0, "--scale wants a whole number from 1 to 4"},
        {{"--scale="}, false, 0, "--scale wants a whole number from 1 to 4"},
        {{"--scale", "-1"}, false, 0, "--scale wants a whole number from 1 to 4"},
        {{"--scales"}, false, 0, "unknown option --scales"},
        {{"2"}, false, 0, "unknown option 2"},
    };
    for (const OptionCase& c : cases) {
        std::vector<const char*> argv{"enclose"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        DisplayOptions options;
        std::string error;
        const bool ok =
            parseDisplayOptions(static_cast<int>(argv.size()), argv.data(), options, error);
        const std::string name = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(ok, c.ok) << name;
        EXPECT_EQ(error, c.error) << name;
        if (ok) {
            EXPECT_EQ(options.scale, c.scale) << name;
        }
    }
}

}  // namespace
