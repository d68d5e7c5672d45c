// Any bytes as the settings file: every field read is one the game can use, every
// fault line is short and printable, and what the game writes back reads as the same
// settings with no fault.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/settings.h"

namespace {
// "line " + a number + ": " + at most 40 shown bytes.
constexpr std::size_t kLongestFault = 5 + 20 + 2 + 40;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> faults;
    const Settings read = parseSettings(text, &faults);
    if (read.scale != 0 && (read.scale < 1 || read.scale > kLargestSettingScale)) std::abort();
    if (parseSettings(text, nullptr) != read) std::abort();
    for (const std::string& fault : faults) {
        if (fault.rfind("line ", 0) != 0 || fault.size() > kLongestFault) std::abort();
        for (char c : fault)
            if (!std::isprint(static_cast<unsigned char>(c))) std::abort();
    }
    std::vector<std::string> again;
    const std::string written = settingsText(read);
    if (written.size() > kMaxSettingsBytes || parseSettings(written, &again) != read ||
        !again.empty())
        std::abort();
    return 0;
}
