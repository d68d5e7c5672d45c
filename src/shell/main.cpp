#include "shell/flow.h"
#include "shell/quitting.h"
#include "shell/startup.h"
#include "shell/waiting.h"

#include <allegro.h>

#include <cstdio>

int main() {
    if (!init()) {
        // With no display at all the library gives no reason of its own.
        std::fprintf(stderr, "enclose: cannot open the 640x480 16-bit window: %s\n",
                     allegro_error[0] ? allegro_error : "no display could be reached");
        return 1;
    }
    installCloseButton();
    installQuitSignals();
    installDisplayLossHandler();
    std::printf("Loading data\n");
    std::fflush(stdout);

    DATAFILE* data = loadFontDatafile(kFontDatafile);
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
