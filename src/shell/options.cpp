#include "shell/options.h"

#include <cstring>

#include "draw/presenter.h"

namespace {
bool readScale(const std::string& text, int& scale) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + kMaxFrameScale) return false;
    scale = text[0] - '0';
    return true;
}
}  // namespace

bool parseDisplayOptions(int argc, const char* const* argv, DisplayOptions& options,
                         std::string& error) {
    const std::string scaleMessage =
        "--scale wants a whole number from 1 to " + std::to_string(kMaxFrameScale);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--scale") {
            if (i + 1 >= argc || !readScale(argv[i + 1], options.scale)) {
                error = scaleMessage;
                return false;
            }
            ++i;
        } else if (arg.rfind("--scale=", 0) == 0) {
            if (!readScale(arg.substr(std::strlen("--scale=")), options.scale)) {
                error = scaleMessage;
                return false;
            }
        } else if (arg == "--mute") {
            options.mute = true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}
