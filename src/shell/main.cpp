#include <allegro.h>

#include <cstdlib>
#include <future>
#include <optional>
#include <string>

#include "draw/font.h"
#include "files/paths.h"
#include "files/settings.h"
#include "files/settingssaver.h"
#include "platform/fullscreen.h"
#include "platform/inputsource.h"
#include "platform/system.h"
#include "platform/window.h"
#include "report/report.h"
#include "shell/flow.h"
#include "shell/options.h"
#include "sound/sound.h"

namespace {
// The window could not be opened again: the game ended early, its scores kept.
constexpr int kWindowLostStatus = 1;

// How long the menu waits before it plays by itself; the tests shorten it with
// ENCLOSE_IDLE_SECONDS rather than wait.
int idleSecondsBeforeShow() {
    const char* given = std::getenv("ENCLOSE_IDLE_SECONDS");
    if (!given) return kIdleSecondsBeforeShow;
    char* end = nullptr;
    const long seconds = std::strtol(given, &end, 10);
    return end != given && *end == '\0' && seconds > 0 && seconds <= 3600
               ? static_cast<int>(seconds)
               : kIdleSecondsBeforeShow;
}
}  // namespace

int main(int argc, char** argv) {
    // Answered before the library starts, so no window opens for them.
    const ParsedOptions parsed = parseOptions(argc, argv);
    if (!parsed.error.empty()) {
        tell(parsed.error);
        std::fputs(usageText().c_str(), stderr);
        return 2;
    }
    if (parsed.options.help || parsed.options.version) {
        std::fputs((parsed.options.help ? usageText() : versionText()).c_str(), stdout);
        return 0;
    }

    SettingsFile settingsFile(configFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
    Settings settings = settingsFile.load();
    // Written behind the game's back, the last choice at the latest when main returns.
    SettingsSaver saver([&settingsFile](const Settings& chosen) { settingsFile.save(chosen); });
    if (parsed.options.scale != 0 && settings.scale != parsed.options.scale) {
        settings.scale = parsed.options.scale;
        saver.save(settings);
    }

    // The font file is read and checked while the window opens, which waits on the X
    // server most of its time.
    const std::string fontPath = gamePaths().dataFile(kFontDatafile);
    std::future<FontFileCheck> fontCheck = std::async(std::launch::async, checkFontFile, fontPath);
    std::string why;
    if (!startSystem({parsed.options.scale, settings.scale}, &why)) {
        tell("cannot open the 640x480 16-bit window: " + why);
        return 1;
    }
    say("Loading data");

    // Let go before the closing message, below.
    std::optional<FontFile> fontFile;
    fontFile.emplace(fontPath, fontCheck.get());
    game_font = fontFile->font() ? fontFile->font() : font;

    {
        Sounds sounds(parsed.options.mute || settings.soundOff, [&](bool off) {
            settings.soundOff = off;
            saver.save(settings);
        });
        // Opened once the first screen shows, which it need not wait for.
        afterFirstFrame([&sounds] { sounds.open(); });
        onSoundKey([&sounds] { sounds.switchMute(); });
        if (parsed.options.fullscreen || settings.fullScreen) requestFullScreenToggle();
        serviceDisplayRequests();
        const bool startedFullScreen = isFullScreen();
        runGames(sounds, parsed.options.replay, idleSecondsBeforeShow());
        // Only a switch the player made with F11 is remembered, not --fullscreen.
        if (isFullScreen() != startedFullScreen && !windowLost()) {
            settings.fullScreen = isFullScreen();
            saver.save(settings);
        }
        // M must not reach the sounds once they are gone.
        onSoundKey(nullptr);
    }

    game_font = font;
    fontFile.reset();
    if (windowLost()) return kWindowLostStatus;
    endPresentation();
    say("Exiting normally");
    return 0;
}
END_OF_MAIN()
