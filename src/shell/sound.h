#pragma once

#include <allegro.h>

#include <array>
#include <chrono>
#include <string>

// The game's sound effects, played through the library's digital sound.
enum class Sfx {
    WallStarts,
    HalfSolid,
    LifeLost,
    LevelWon,
    GameLost,
    Insult,
    ButtonLit,
    ButtonPressed,
    KeyTyped,
    Enter,
    Fill1,
    Fill2,
    Fill3,
    Fill4,
    Count
};

// The file of an effect under the game's data folder, e.g. "sounds/solid.wav".
std::string sfxPath(Sfx effect);

// The areas-filled effect for a closing that filled `share` of the playfield (0 to 1):
// a larger share gives a longer, higher one.
Sfx fillSfx(double share);

// Starts the library's sound, loads the effects and keeps the player's choice of sound
// on or off. Without a sound device, or with a file missing, the game goes on silent
// (that effect silent) after one line on stderr. The library must be started and the
// keyboard installed.
class Sounds {
public:
    // startOff: begin muted whatever was saved (for this run only). settingPath: where
    // the choice is read and saved; empty to keep it for this run only.
    Sounds(bool startOff, std::string settingPath);
    Sounds(const Sounds&) = delete;
    Sounds& operator=(const Sounds&) = delete;
    ~Sounds();

    // Starts the effect at once, over any already playing; nothing when muted.
    void play(Sfx effect);
    bool off() const { return muted; }

    // Call on every frame of a screen where M mutes: for each press of M since the last
    // call, flips the sound; then saves the choice and shows the note. True after a press.
    bool pollMuteKey();
    // Drops the presses of M so far, for a screen where M is no mute key.
    void forgetMuteKey();
    // "Sound off" or "Sound on" for a moment after M, else null.
    const char* note() const;

private:
    std::array<SAMPLE*, static_cast<size_t>(Sfx::Count)> samples{};
    bool installed = false;
    bool muted = false;
    std::string settingPath;
    std::chrono::steady_clock::time_point noteUntil{};
};
