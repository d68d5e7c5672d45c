#pragma once

#include <cstdint>
#include <vector>

// A small synthesizer for the game's sound effects: each tone is one oscillator under
// an envelope, with an optional pitch slide and arpeggio; tones are mixed into one
// mono buffer of floats in -1..1 at kRateHz and finished (DC removed, ends faded,
// loudness set).
namespace synth {

constexpr int kRateHz = 22050;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Linear rise over attackS, hold at full level for sustainS, linear fall to silence over
// decayS (all in seconds).
struct Envelope {
    double attackS = 0.005;
    double sustainS = 0.0;
    double decayS = 0.05;
    double lengthS() const { return attackS + sustainS + decayS; }
};

struct Tone {
    Wave wave = Wave::Sine;
    // Share of each period a square wave spends high, 0 < duty < 1.
    double duty = 0.5;
    // The pitch glides exponentially from startHz to endHz over the envelope. For noise
    // it is the rate at which a new random value is drawn.
    double startHz = 440.0;
    double endHz = 440.0;
    // Semitone offsets stepped through every arpeggioStepS seconds, then held on the last.
    std::vector<double> arpeggio;
    double arpeggioStepS = 0.0;
    Envelope envelope;
    double level = 1.0;
    // Where the tone starts in the effect, seconds.
    double delayS = 0.0;
    // The noise generator's seed; the same seed gives the same noise.
    std::uint32_t seed = 1;
};

// Samples in one second of a length, rounded to the nearest sample.
int samplesFor(double seconds);

// One period of each waveform at the given phase (0 <= phase < 1), without DC: the mean
// over a period is 0. Noise is not periodic and is not made here.
double oscillator(Wave wave, double phase, double duty);

// The tone alone, delay included: samplesFor(delayS + envelope length) samples.
std::vector<float> render(const Tone& tone);

// Adds part into mix, growing mix when part is longer.
void mixInto(std::vector<float>& mix, const std::vector<float>& part);

// The loudness of a sound: the root mean square of its loudest 50 ms.
double loudness(const std::vector<float>& sound);

// Makes a mix ready to save: removes its mean, fades the first and last 5 ms in and out,
// then scales it to the given loudness, or less when its peak would pass maxPeak.
void finish(std::vector<float>& sound, double targetLoudness, double maxPeak);

}  // namespace synth
