#include "draw/presenter.h"
#include "shell/flow.h"
#include "shell/fullscreen.h"
#include "shell/identity.h"
#include "shell/options.h"
#include "shell/paths.h"
#include "shell/quitting.h"
#include "shell/sound.h"
#include "shell/soundsetting.h"
#include "shell/startup.h"
#include "shell/waiting.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    // Answered before the library starts, so no window opens for them.
    const ParsedOptions parsed = parseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "enclose: %s\n%s", parsed.error.c_str(), usageText().c_str());
        return 2;
    }
    if (parsed.options.help || parsed.options.version) {
        std::fputs((parsed.options.help ? usageText() : versionText()).c_str(), stdout);
        return 0;
    }

    nameWindow();
    if (!init(parsed.options)) {
        // With no display at all the library gives no reason of its own.
        std::fprintf(stderr, "enclose: cannot open the 640x480 16-bit window: %s\n",
                     allegro_error[0] ? allegro_error : "no display could be reached");
        return 1;
    }
    showWindowIcon();
    installCloseButton();
    installFocusWatch();
    installInputWatch();
    installQuitSignals();
    installDisplayLossHandler();
    std::printf("Loading data\n");
    std::fflush(stdout);

    DATAFILE* data = loadFontDatafile(gamePaths().dataFile(kFontDatafile).c_str());
    FONT* loaded = fontFromDatafile(data);
    game_font = loaded ? loaded : font;

    {
        Sounds sounds(parsed.options.mute,
                      soundSettingPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
        watchFullScreenKey();
        if (parsed.options.fullscreen) requestFullScreenToggle();
        serviceDisplayRequests();
        runGames(sounds);
    }

    if (data) unload_datafile(data);
    game_font = font;
    endPresentation();
    std::printf("Exiting normally\n");
    std::fflush(stdout);
    return 0;
}
END_OF_MAIN()
