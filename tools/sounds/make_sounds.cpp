// Writes the sound effects of the game's sound list as WAV files into the folder given.
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "effects.h"
#include "wav.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_sounds <output folder> <effect name>...\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Works as a checklist: duplicate names collapse into one entry, and each effect made erases
    // its own. Whatever remains after the loop was asked for but has no effect.
    std::set<std::string> listed(argv + 2, argv + argc);
    for (const Effect& effect : gameEffects()) {
        if (listed.erase(effect.name) == 0) {
            std::fprintf(stderr, "make_sounds: %s is missing from the sound list\n",
                         effect.name.c_str());
            return 1;
        }
        const std::vector<std::uint8_t> bytes = wavBytes(renderEffect(effect), synth::kRateHz);
        const std::string path = folder + "/" + effect.name + ".wav";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Flushing pushes out bytes still buffered, so a late write error shows here. A failed
        // open or write leaves the stream failed too, so this one test covers all three.
        if (!out.flush()) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    // Any leftover name ends the run with 1, though the files written above stay on disk.
    for (const std::string& name : listed) {
        std::fprintf(stderr, "make_sounds: no effect is made for %s of the sound list\n",
                     name.c_str());
        return 1;
    }
    return 0;
}
