#include "platform/sounddevice.h"

#include <alsa/asoundlib.h>
#include <allegro.h>

namespace {
// The effects are made at 22050 Hz: a mixer at the library's default 44100 would do
// twice the work for nothing. An override is never written back to any file.
constexpr char kSoundConfig[] = "[sound]\nsound_freq = 22050\n";

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

bool openSoundDevice(int voices, int volumeHalvings, std::string* why) {
    snd_lib_error_set_handler(quietAlsa);
    override_config_data(kSoundConfig, sizeof kSoundConfig - 1);
    reserve_voices(voices, 0);
    set_volume_per_voice(volumeHalvings);
    if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0) return true;
    *why = "no sound device found";
    return false;
}

void closeSoundDevice() { remove_sound(); }
