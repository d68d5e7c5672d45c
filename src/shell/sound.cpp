#include "shell/sound.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <cstdio>

#include "files/soundfile.h"
#include "shell/paths.h"
#include "shell/soundsetting.h"

namespace {
constexpr const char* kSoundFolder = "sounds";
constexpr const char* kFileNames[] = {"grow",  "solid", "lifelost", "won",   "lost",
                                      "insult", "lit",  "press",    "key",   "enter",
                                      "fill1", "fill2", "fill3",    "fill4"};
static_assert(sizeof kFileNames / sizeof *kFileNames == static_cast<size_t>(Sfx::Count));

// Four voices at a quarter of full scale each: a burst of effects, all at their peaks,
// still stays below clipping.
constexpr int kVoices = 4;
constexpr int kVolumePerVoiceHalvings = 2;
constexpr int kFullVolume = 255;
constexpr int kCentre = 128;
constexpr int kNormalPitch = 1000;
constexpr std::chrono::milliseconds kNoteTime{1500};
constexpr char kSoundConfig[] = "[sound]\nsound_freq = 22050\n";

// Upper bounds of the share filled for fill1, fill2 and fill3; larger is fill4.
constexpr double kFillShares[] = {0.04, 0.12, 0.3};

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Presses of M counted from the library's keyboard thread: polling key[] between frames
// could miss a short press.
std::atomic<int> mute_presses{0};
// The key callback there before ours, called on from ours.
void (*chained_key_callback)(int) = nullptr;

void keyChanged(int scancode) {
    if (scancode == KEY_M) mute_presses.fetch_add(1, std::memory_order_relaxed);
    if (chained_key_callback) chained_key_callback(scancode);
}
END_OF_FUNCTION(keyChanged)
}  // namespace

std::string sfxPath(Sfx effect) {
    return std::string(kSoundFolder) + "/" + kFileNames[static_cast<size_t>(effect)] + ".wav";
}

Sfx fillSfx(double share) {
    int step = 0;
    while (step < 3 && share > kFillShares[step]) ++step;
    return static_cast<Sfx>(static_cast<int>(Sfx::Fill1) + step);
}

Sounds::Sounds(bool startOff, std::string path) : settingPath(std::move(path)) {
    muted = startOff || (!settingPath.empty() && readSoundOff(settingPath));
    LOCK_FUNCTION(keyChanged);
    LOCK_VARIABLE(mute_presses);
    LOCK_VARIABLE(chained_key_callback);
    mute_presses = 0;
    chained_key_callback = keyboard_lowlevel_callback;
    keyboard_lowlevel_callback = keyChanged;
    // ALSA prints its own complaints about missing devices straight to stderr; the one
    // line below says all the player needs.
    snd_lib_error_set_handler(quietAlsa);
    // The effects are made at 22050 Hz: a mixer at the library's default 44100 would do
    // twice the work for nothing. An override is never written back to any file.
    override_config_data(kSoundConfig, sizeof kSoundConfig - 1);
    reserve_voices(kVoices, 0);
    set_volume_per_voice(kVolumePerVoiceHalvings);
    if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0) {
        std::fprintf(stderr, "enclose: no sound device, playing silently (%s)\n", allegro_error);
        return;
    }
    installed = true;
    std::string missing;
    for (size_t i = 0; i < samples.size(); ++i) {
        const std::string file = gamePaths().dataFile(sfxPath(static_cast<Sfx>(i)));
        samples[i] = loadSoundFile(file.c_str());
        if (!samples[i]) missing += (missing.empty() ? "" : ", ") + file;
    }
    if (!missing.empty())
        std::fprintf(stderr, "enclose: cannot load %s, those effects stay silent\n", missing.c_str());
}

Sounds::~Sounds() {
    keyboard_lowlevel_callback = chained_key_callback;
    chained_key_callback = nullptr;
    if (!installed) return;
    // The voices go with the driver, before the samples they may still play.
    remove_sound();
    for (SAMPLE* s : samples)
        if (s) destroy_sample(s);
}

void Sounds::play(Sfx effect) {
    SAMPLE* s = samples[static_cast<size_t>(effect)];
    if (muted || !s) return;
    play_sample(s, kFullVolume, kCentre, kNormalPitch, 0);
}

bool Sounds::pollMuteKey() {
    const int presses = mute_presses.exchange(0);
    if (presses == 0) return false;
    if (presses % 2) muted = !muted;
    if (muted && installed) {
        for (SAMPLE* s : samples)
            if (s) stop_sample(s);
    }
    if (!settingPath.empty() && !writeSoundOff(settingPath, muted))
        std::fprintf(stderr, "enclose: cannot save the sound choice in %s\n", settingPath.c_str());
    noteUntil = std::chrono::steady_clock::now() + kNoteTime;
    return true;
}

void Sounds::forgetMuteKey() { mute_presses = 0; }

const char* Sounds::note() const {
    if (std::chrono::steady_clock::now() >= noteUntil) return nullptr;
    return muted ? "Sound off" : "Sound on";
}
