#include "shell/flow.h"
#include "shell/sound.h"
#include "shell/soundsetting.h"
#include "shell/startup.h"
#include "shell/waiting.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    bool startMuted = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--mute") == 0) startMuted = true;

    if (!init()) {
        // With no display at all the library gives no reason of its own.
        std::fprintf(stderr, "enclose: cannot open the 640x480 16-bit window: %s\n",
                     allegro_error[0] ? allegro_error : "no display could be reached");
        return 1;
    }
    installCloseButton();
    std::printf("Loading data\n");
    std::fflush(stdout);

    DATAFILE* data = load_datafile(kFontDatafile);
    FONT* loaded = fontFromDatafile(data);
    game_font = loaded ? loaded : font;

    {
        Sounds sounds(startMuted, soundSettingPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
        runGames(sounds);
    }

    if (data) unload_datafile(data);
    game_font = font;
    std::printf("Exiting normally\n");
    std::fflush(stdout);
    return 0;
}
END_OF_MAIN()
