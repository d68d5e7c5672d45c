#pragma once

#include <allegro.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>

#include "sound_list.h"

// The game's sound effects, one per line of the build's sound list.
enum class Sfx {
#define ENCLOSE_SOUND(name, file) name,
    ENCLOSE_SOUNDS(ENCLOSE_SOUND)
#undef ENCLOSE_SOUND
    Count
};

// The file of an effect under the game's data folder, e.g. "sounds/solid.wav".
std::string sfxPath(Sfx effect);

// The areas-filled effect for a closing that filled `share` of the playfield (0 to 1):
// a larger share gives a longer, higher one.
Sfx fillSfx(double share);

// Starts the sound device, loads the effects and keeps the player's choice of sound on
// or off. Without a sound device, or with a file missing, the game goes on silent (that
// effect silent) after one line on stderr. The library must be started.
class Sounds {
public:
    // startOff: begin muted. remember: told each new choice of the player (may be empty).
    // Silent until open().
    explicit Sounds(bool startOff, std::function<void(bool off)> remember = {});
    Sounds(const Sounds&) = delete;
    Sounds& operator=(const Sounds&) = delete;
    ~Sounds();

    // Opens the sound device and loads the effects; only the first call does.
    void open();
    // Starts the effect at once, over any already playing; nothing when muted.
    void play(Sfx effect);
    bool off() const { return muted; }
    // Leaves every effect silent from now on, whatever the player chooses.
    void silence() { silenced = true; }
    // Every effect silent while hushed (a game that plays itself), the player's choice
    // untouched.
    void hush(bool on) { hushed = on; }

    // The player pressed M: flips the sound, remembers the choice and shows the note.
    void switchMute();
    // "Sound off" or "Sound on" for a moment after M, else null.
    const char* note() const;

private:
    std::array<SAMPLE*, static_cast<size_t>(Sfx::Count)> samples{};
    bool opened = false;
    bool installed = false;
    bool muted = false;
    bool silenced = false;
    bool hushed = false;
    std::function<void(bool)> remember;
    std::chrono::steady_clock::time_point noteUntil{};
};
