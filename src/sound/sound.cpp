/*
 * Loads one sample per effect, plays them on the library's voices and keeps three reasons for
 * silence apart. An effect sounds only when its sample is loaded and muted, silenced and hushed
 * are all false; of these, only muted is passed to remember. Before open() the samples are null,
 * so play() does nothing, while switchMute() and note() work already.
 */
#include "sound/sound.h"

#include "files/paths.h"
#include "platform/sounddevice.h"
#include "report/report.h"
#include "platform/soundfile.h"

namespace {
constexpr const char* kSoundFolder = "sounds";
constexpr const char* kFileNames[] = {
#define ENCLOSE_SOUND(name, file) file,
    ENCLOSE_SOUNDS(ENCLOSE_SOUND)
#undef ENCLOSE_SOUND
};
static_assert(sizeof kFileNames / sizeof *kFileNames == static_cast<size_t>(Sfx::Count));

// Four voices at a quarter of full scale each: a burst of effects, all at their peaks,
// still stays below clipping.
constexpr int kVoices = 4;
constexpr int kVolumePerVoiceHalvings = 2;
constexpr int kFullVolume = 255;
constexpr int kCentre = 128;
constexpr int kNormalPitch = 1000;
constexpr std::chrono::milliseconds kNoteTime{1500};

// Upper bounds of the share filled for fill1, fill2 and fill3; larger is fill4.
constexpr double kFillShares[] = {0.04, 0.12, 0.3};
}  // namespace

std::string sfxPath(Sfx effect) {
    return std::string(kSoundFolder) + "/" + kFileNames[static_cast<size_t>(effect)] + ".wav";
}

Sfx fillSfx(double share) {
    // A share equal to a bound stays in the lower step: 0.12 gives Fill2, 0.2 gives Fill3. The
    // cast needs Fill1 to Fill4 to stand next to each other, in this order, in the sound list.
    int step = 0;
    while (step < 3 && share > kFillShares[step]) ++step;
    return static_cast<Sfx>(static_cast<int>(Sfx::Fill1) + step);
}

Sounds::Sounds(bool startOff, std::function<void(bool off)> rememberChoice)
    : muted(startOff), remember(std::move(rememberChoice)) {}

void Sounds::open() {
    if (opened) return;
    // Set before the attempt, so that a device that fails is neither tried nor reported again.
    opened = true;
    std::string why;
    if (!openSoundDevice(kVoices, kVolumePerVoiceHalvings, &why)) {
        tell(why + "; playing without sound (M has no effect)", "no sound device");
        return;
    }
    installed = true;
    std::string missing;
    for (size_t i = 0; i < samples.size(); ++i) {
        const std::string file = gamePaths().dataFile(sfxPath(static_cast<Sfx>(i)));
        std::string refusal;
        // A failed load leaves null here, which play() takes as silent; the reasons are gathered
        // so that one line names all the files.
        samples[i] = loadSoundFile(file.c_str(), &refusal);
        if (!samples[i])
            missing += (missing.empty() ? "" : ", ") + shortPath(file) + " (" + refusal + ")";
    }
    if (!missing.empty()) tell("cannot load " + missing + ", those effects stay silent");
}

Sounds::~Sounds() {
    if (!installed) return;
    // The voices go with the driver, before the samples they may still play.
    closeSoundDevice();
    for (SAMPLE* s : samples)
        if (s) destroy_sample(s);
}

void Sounds::play(Sfx effect) {
    SAMPLE* s = samples[static_cast<size_t>(effect)];
    if (muted || silenced || hushed || !s) return;
    play_sample(s, kFullVolume, kCentre, kNormalPitch, 0);
}

void Sounds::switchMute() {
    muted = !muted;
    // The flag only holds back later effects, so those already sounding are stopped here.
    if (muted && installed) {
        for (SAMPLE* s : samples)
            if (s) stop_sample(s);
    }
    if (remember) remember(muted);
    // Each press starts the 1.5 seconds anew.
    noteUntil = std::chrono::steady_clock::now() + kNoteTime;
}

const char* Sounds::note() const {
    if (std::chrono::steady_clock::now() >= noteUntil) return nullptr;
    return muted ? "Sound off" : "Sound on";
}
