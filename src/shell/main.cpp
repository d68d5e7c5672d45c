#include "shell/flow.h"
#include "shell/identity.h"
#include "shell/options.h"
#include "shell/paths.h"
#include "shell/startup.h"
#include "shell/waiting.h"

#include <allegro.h>

#include <cstdio>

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
    if (!init()) {
        // With no display at all the library gives no reason of its own.
        std::fprintf(stderr, "enclose: cannot open the 640x480 16-bit window: %s\n",
                     allegro_error[0] ? allegro_error : "no display could be reached");
        return 1;
    }
    showWindowIcon();
    installCloseButton();
    std::printf("Loading data\n");
    std::fflush(stdout);

    DATAFILE* data = load_datafile(gamePaths().dataFile(kFontDatafile).c_str());
    FONT* loaded = fontFromDatafile(data);
    game_font = loaded ? loaded : font;

    runGames();

    if (data) unload_datafile(data);
    game_font = font;
    std::printf("Exiting normally\n");
    std::fflush(stdout);
    return 0;
}
END_OF_MAIN()
