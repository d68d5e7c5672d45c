/*
 * Turns tone descriptions into samples and prepares their mix for saving. For each sample, render
 * takes a waveform value at the running phase, scales it by the envelope and level, then advances
 * the phase by the current pitch. Rendered tones are summed with mixInto, and finish goes last, on
 * the whole mix, because its gain depends on the combined peak and loudness. No state is kept
 * between calls, so equal tones render alike.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kFadeS = 0.005;
constexpr double kLoudnessWindowS = 0.05;

// xorshift32: the same numbers on every machine, unlike the library's rand.
class Noise {
public:
    // Shifts and xors can never leave a state of zero, so seed 0 is replaced by 1; both seeds give
    // the same noise.
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1) {}
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The state runs from 1 to 4294967295, so the result lies just above -1 up to exactly 1.
        return state / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state;
};

double envelopeAt(const Envelope& e, double t) {
    // A zero attack or decay never reaches its division, because the comparison before it is
    // already false.
    if (t < e.attackS) return t / e.attackS;
    if (t < e.attackS + e.sustainS) return 1.0;
    const double fall = t - e.attackS - e.sustainS;
    return fall < e.decayS ? 1.0 - fall / e.decayS : 0.0;
}

double pitchAt(const Tone& tone, double t) {
    const double share = t / tone.envelope.lengthS();
    // Interpolates by ratio, so equal times cover equal musical intervals: halfway from 880 to
    // 1760 Hz is about 1245, not 1320. Both ends must be above zero.
    double hz = tone.startHz * std::pow(tone.endHz / tone.startHz, share);
    if (!tone.arpeggio.empty() && tone.arpeggioStepS > 0) {
        // The clamp holds the last note. With offsets {0, 7} and a 0.06 s step, t = 0.15 gives
        // step 2, cut to 1, so 7 semitones.
        const size_t step = std::min(tone.arpeggio.size() - 1,
                                     static_cast<size_t>(t / tone.arpeggioStepS));
        hz *= std::pow(2.0, tone.arpeggio[step] / 12.0);
    }
    return hz;
}
}  // namespace

int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kRateHz)); }

double oscillator(Wave wave, double phase, double duty) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * kPi * phase);
        case Wave::Square:
            // A +1/-1 square with this duty averages 2 * duty - 1 over a period.
            return (phase < duty ? 1.0 : -1.0) - (2 * duty - 1);
        case Wave::Triangle:
            return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        case Wave::Saw:
            return 2 * phase - 1;
        case Wave::Noise:
            break;
    }
    return 0.0;
}

std::vector<float> render(const Tone& tone) {
    const int delay = samplesFor(tone.delayS);
    const int length = samplesFor(tone.envelope.lengthS());
    std::vector<float> out(delay + length, 0.0f);
    Noise noise(tone.seed);
    double phase = 0.0;
    double held = noise.next();
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRateHz;
        double value;
        if (tone.wave == Wave::Noise) {
            value = held;
        } else {
            value = oscillator(tone.wave, phase, tone.duty);
        }
        out[delay + i] = static_cast<float>(value * envelopeAt(tone.envelope, t) * tone.level);
        // Adding up phase, rather than computing it from t, keeps the wave continuous while the
        // pitch glides or jumps.
        phase += pitchAt(tone, t) / kRateHz;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            // Noise keeps one value until the phase wraps; at 6000 Hz that is about every 3.7
            // samples, so a lower pitch sounds duller.
            if (tone.wave == Wave::Noise) held = noise.next();
        }
    }
    return out;
}

void mixInto(std::vector<float>& mix, const std::vector<float>& part) {
    if (part.size() > mix.size()) mix.resize(part.size(), 0.0f);
    for (size_t i = 0; i < part.size(); ++i) mix[i] += part[i];
}

double loudness(const std::vector<float>& sound) {
    const size_t window = std::min(sound.size(), static_cast<size_t>(samplesFor(kLoudnessWindowS)));
    if (window == 0) return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < window; ++i) sum += double(sound[i]) * sound[i];
    double loudest = sum;
    for (size_t i = window; i < sound.size(); ++i) {
        // Slides the window one sample by adding the newest square and dropping the oldest, which
        // avoids summing the whole window again at each position.
        sum += double(sound[i]) * sound[i] - double(sound[i - window]) * sound[i - window];
        loudest = std::max(loudest, sum);
    }
    return std::sqrt(std::max(0.0, loudest) / window);
}

void finish(std::vector<float>& sound, double targetLoudness, double maxPeak) {
    if (sound.empty()) return;
    double mean = 0.0;
    for (float s : sound) mean += s;
    mean /= sound.size();
    for (float& s : sound) s = static_cast<float>(s - mean);

    // Capped at half the sound so that the two fades never overlap. At full length each covers 110
    // samples, and the outermost sample on each side becomes 0.
    const size_t fade = std::min(sound.size() / 2, static_cast<size_t>(samplesFor(kFadeS)));
    std::vector<double> shape(sound.size(), 1.0);
    for (size_t i = 0; i < fade; ++i) {
        shape[i] = shape[sound.size() - 1 - i] = static_cast<double>(i) / fade;
        sound[i] = static_cast<float>(sound[i] * shape[i]);
        sound[sound.size() - 1 - i] = static_cast<float>(sound[sound.size() - 1 - i] * shape[i]);
    }
    // The fades move the mean of a short sound; taking the rest off in the fades' own
    // shape keeps the ends silent.
    double left = 0.0, weight = 0.0;
    for (size_t i = 0; i < sound.size(); ++i) {
        left += sound[i];
        weight += shape[i];
    }
    // The amounts subtracted add up to left, which brings the sum back to zero.
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = static_cast<float>(sound[i] - left / weight * shape[i]);

    double peak = 0.0;
    for (float s : sound) peak = std::max(peak, std::fabs(double(s)));
    const double level = loudness(sound);
    // Silence has no level to scale, and the divisions below would be by zero.
    if (peak == 0.0 || level == 0.0) return;
    // The smaller gain wins. With level 0.1, peak 0.5 and targets 0.25 and 0.89, the gains are 2.5
    // and 1.78, so the peak limit decides and loudness ends at 0.178.
    const double gain = std::min(targetLoudness / level, maxPeak / peak);
    for (float& s : sound) s = static_cast<float>(s * gain);
}

}  // namespace synth
