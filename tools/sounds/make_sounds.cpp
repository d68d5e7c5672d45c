// Writes every sound effect of the game as a WAV file into the folder given.
#include <cstdio>
#include <fstream>
#include <string>

#include "effects.h"
#include "wav.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const Effect& effect : gameEffects()) {
        const std::vector<std::uint8_t> bytes = wavBytes(renderEffect(effect), synth::kRateHz);
        const std::string path = folder + "/" + effect.name + ".wav";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
