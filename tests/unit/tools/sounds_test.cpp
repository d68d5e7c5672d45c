// The sound synthesizer: its oscillators and tones, the effects it makes for the game,
// the WAV files it writes, and the files the build made from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "sounds/effects.h"
#include "sounds/synth.h"
#include "sounds/wav.h"

using synth::kRateHz;
using synth::Tone;
using synth::Wave;

namespace {
constexpr double kPi = 3.14159265358979323846;

// The end is clamped to the sample count, so the default covers everything from `from` on. An
// empty stretch gives 0.
double peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    double p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(double(s[i])));
    return p;
}

// Needs at least one sample: an empty vector would divide zero by zero.
double mean(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += v;
    return sum / s.size();
}

// Sign changes per second between samples from and to: twice the pitch of a plain tone.
double crossingsPerSecond(const std::vector<float>& s, size_t from, size_t to) {
    // Zero counts as positive, so silence adds no changes. The caller must keep from below to and
    // to within the vector; neither is checked.
    int changes = 0;
    for (size_t i = from + 1; i < to; ++i) changes += (s[i - 1] < 0) != (s[i] < 0);
    return changes * double(kRateHz) / (to - from);
}

// The average magnitude spectrum over 256-sample windows, 128 bins up to half the rate.
std::vector<double> spectrum(const std::vector<float>& s) {
    constexpr int kWindow = 256;
    // The windowed transform's factors, worked out once.
    static const std::vector<double> cosines = [] {
        // One row of 256 factors for each bin k. The first bracket is a Hann window, which fades
        // both ends of the stretch to keep a tone from leaking over distant bins; the second is
        // the wave that turns k times in the window.
        std::vector<double> c(kWindow * kWindow / 2);
        for (int k = 0; k < kWindow / 2; ++k)
            for (int n = 0; n < kWindow; ++n)
                c[k * kWindow + n] = (0.5 - 0.5 * std::cos(2 * kPi * n / kWindow)) * std::cos(2 * kPi * k * n / kWindow);
        return c;
    }();
    // The same table a quarter turn on: with both, a tone is found whatever its phase at the
    // window's start.
    static const std::vector<double> sines = [] {
        std::vector<double> s(kWindow * kWindow / 2);
        for (int k = 0; k < kWindow / 2; ++k)
            for (int n = 0; n < kWindow; ++n)
                s[k * kWindow + n] = (0.5 - 0.5 * std::cos(2 * kPi * n / kWindow)) * std::sin(2 * kPi * k * n / kWindow);
        return s;
    }();
    std::vector<double> bins(kWindow / 2, 0.0);
    // Windows do not overlap, and a rest shorter than 256 samples is dropped. Less than one full
    // window leaves every bin at zero.
    for (size_t start = 0; start + kWindow <= s.size(); start += kWindow) {
        for (int k = 0; k < kWindow / 2; ++k) {
            double re = 0, im = 0;
            for (int n = 0; n < kWindow; ++n) {
                re += cosines[k * kWindow + n] * s[start + n];
                im += sines[k * kWindow + n] * s[start + n];
            }
            // Magnitudes are added, not the complex values, so windows with opposite phases cannot
            // cancel. The sum is not divided by the window count, which cosine() does not notice.
            bins[k] += std::hypot(re, im);
        }
    }
    return bins;
}

// Likeness of two spectra whatever their loudness: magnitudes are never negative, so it runs from
// 0 (no shared bins) to 1 (same shape). Both must have the same size, and an all-zero one gives
// NaN, which fails a less-than check.
double cosine(const std::vector<double>& a, const std::vector<double>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

// Keyed by name, so effects can be looked up directly; two effects with one name would leave only
// the later.
std::map<std::string, std::vector<float>> renderedEffects() {
    std::map<std::string, std::vector<float>> out;
    for (const Effect& e : gameEffects()) out[e.name] = renderEffect(e);
    return out;
}

std::uint32_t read32(const std::vector<std::uint8_t>& b, size_t at) {
    // Lowest byte first: 44 AC 00 00 (hex) reads as 0xAC44, 44100. The top byte is made unsigned
    // before its shift because 0x80 or more would not fit a signed int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t read16(const std::vector<std::uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
}  // namespace

TEST(Synth, OscillatorsSwingBothWaysWithoutOffset) {
    struct Case {
        Wave wave;
        double duty;
    };
    const Case cases[] = {{Wave::Sine, 0.5}, {Wave::Square, 0.5}, {Wave::Square, 0.25},
                          {Wave::Square, 0.1}, {Wave::Triangle, 0.5}, {Wave::Saw, 0.5}};
    for (const Case& c : cases) {
        // One whole period in even steps, so the sum divided by the steps is the wave's offset.
        constexpr int kSteps = 10000;
        double sum = 0, low = 0, high = 0;
        for (int i = 0; i < kSteps; ++i) {
            const double v = synth::oscillator(c.wave, double(i) / kSteps, c.duty);
            sum += v;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        const std::string name = "wave " + std::to_string(int(c.wave)) + " duty " + std::to_string(c.duty);
        EXPECT_NEAR(sum / kSteps, 0.0, 1e-3) << name;
        // The swing is measured, not the limits: to keep a zero mean and a swing of 2, a square
        // with duty 0.1 must run from -0.2 to 1.8, not from -1 to 1.
        EXPECT_GT(high - low, 1.9) << name;
        EXPECT_LE(high - low, 2.0 + 1e-9) << name;
    }
}

TEST(Synth, ToneFollowsItsEnvelopeAndPitch) {
    Tone t;
    t.wave = Wave::Sine;
    t.startHz = t.endHz = 1000;
    // After the 0.05 s delay the attack runs to 0.15 s, the sustain to 0.35 and the release to
    // 0.45, which is the length checked below.
    t.envelope = {0.1, 0.2, 0.1};
    t.level = 0.5;
    t.delayS = 0.05;
    const std::vector<float> s = synth::render(t);
    ASSERT_EQ(s.size(), size_t(synth::samplesFor(0.45)));
    // Exactly zero, not just quiet: nothing may sound during the delay.
    EXPECT_EQ(peak(s, 0, synth::samplesFor(0.05)), 0.0);
    // Rising through the attack, full during the sustain, falling to nothing.
    EXPECT_NEAR(peak(s, synth::samplesFor(0.09), synth::samplesFor(0.10)), 0.25, 0.03);
    // The full level is reached only here; the windows before and after sit halfway through attack
    // and release, where 0.5 is down to 0.25.
    EXPECT_NEAR(peak(s, synth::samplesFor(0.15), synth::samplesFor(0.35)), 0.5, 0.01);
    EXPECT_NEAR(peak(s, synth::samplesFor(0.40), synth::samplesFor(0.41)), 0.25, 0.03);
    EXPECT_LT(peak(s, s.size() - 20), 0.01);
    // Pitch is taken in the sustain alone; 1000 Hz crosses zero 2000 times a second.
    EXPECT_NEAR(crossingsPerSecond(s, synth::samplesFor(0.15), synth::samplesFor(0.35)), 2000, 20);
}

TEST(Synth, PitchSlidesAndArpeggiosStepThroughTheirNotes) {
    Tone slide;
    slide.startHz = 400;
    slide.endHz = 1600;
    // The parts add up to one second, so sample times below are also shares of the slide; the tiny
    // attack and release leave almost all of it at full level.
    slide.envelope = {0.001, 0.998, 0.001};
    const std::vector<float> s = synth::render(slide);
    // An exponential glide passes the geometric middle halfway.
    EXPECT_NEAR(crossingsPerSecond(s, 0, synth::samplesFor(0.05)), 2 * 400 * std::pow(4.0, 0.025), 40);
    // The slide multiplies by 4 over its length, so halfway it stands at 400 * 2 = 800 Hz; a
    // linear one would be at 1000 and fail.
    EXPECT_NEAR(crossingsPerSecond(s, synth::samplesFor(0.475), synth::samplesFor(0.525)), 2 * 800, 60);
    // The last 0.05 s centres on 0.975, where the glide is near 1545 Hz: about 3091 crossings,
    // within 80 of 3040.
    EXPECT_NEAR(crossingsPerSecond(s, synth::samplesFor(0.95), s.size()), 2 * 1520, 80);

    Tone arp;
    arp.startHz = arp.endHz = 440;
    // Offsets in semitones from 440 Hz: 12 doubles it to 880, 7 gives about 659.
    arp.arpeggio = {0, 12, 7};
    arp.arpeggioStepS = 0.2;
    arp.envelope = {0.001, 0.798, 0.001};
    const std::vector<float> a = synth::render(arp);
    // Four steps of 0.2 s fill the 0.8 s tone but there are three notes, so the fourth expects the
    // last note held, not the first again.
    const double expectedHz[] = {440, 880, 440 * std::pow(2.0, 7 / 12.0), 440 * std::pow(2.0, 7 / 12.0)};
    // Each measurement leaves out 20 ms at either end of its step, keeping the change of note out
    // of the count.
    for (int step = 0; step < 4; ++step)
        EXPECT_NEAR(crossingsPerSecond(a, synth::samplesFor(0.2 * step + 0.02), synth::samplesFor(0.2 * step + 0.18)),
                    2 * expectedHz[step], 2 * expectedHz[step] * 0.03)
            << "step " << step;
}

TEST(Synth, NoiseRepeatsForASeedAndDiffersBetweenSeeds) {
    Tone t;
    t.wave = Wave::Noise;
    t.startHz = t.endHz = 8000;
    t.envelope = {0.001, 0.1, 0.001};
    const std::vector<float> a = synth::render(t);
    // Exact equality of the floats: the build's files can be compared byte for byte only if noise
    // comes out the same each time.
    EXPECT_EQ(a, synth::render(t));
    t.seed = 2;
    EXPECT_NE(a, synth::render(t));
    EXPECT_NEAR(mean(a), 0.0, 0.05);
    EXPECT_GT(peak(a), 0.5);
}

TEST(SoundEffects, EachIsShortFadedCentredAndAsLoudAsTheOthers) {
    for (const Effect& e : gameEffects()) {
        const std::vector<float> s = renderEffect(e);
        SCOPED_TRACE(e.name);
        // The rendered length must be the declared one, to the sample.
        EXPECT_EQ(s.size(), size_t(synth::samplesFor(e.lengthS)));
        EXPECT_LT(e.lengthS, 1.5);
        EXPECT_LE(peak(s), kEffectMaxPeak + 1e-6);
        EXPECT_NEAR(mean(s), 0.0, 1e-3);
        // No click: the first and last sample are silent and the first and last
        // millisecond stay quiet.
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
        // One millisecond in samples; both edges are held to a fifth of the effect's own peak, so
        // a quiet effect is judged as strictly as a loud one.
        const size_t ms = synth::samplesFor(0.001);
        EXPECT_LT(peak(s, 0, ms), 0.2 * peak(s));
        EXPECT_LT(peak(s, s.size() - ms), 0.2 * peak(s));
        // Balanced: none much quieter than the level they are made to.
        EXPECT_GT(synth::loudness(s), 0.7 * kEffectLoudness);
        // The small allowance here and at the peak covers rounding in floats.
        EXPECT_LE(synth::loudness(s), kEffectLoudness + 1e-6);
    }
}

TEST(SoundEffects, DifferInTheirSpectra) {
    const auto effects = renderedEffects();
    std::map<std::string, std::vector<double>> spectra;
    for (const auto& [name, s] : effects) spectra[name] = spectrum(s);
    // The map is sorted, so skipping a >= b compares each pair once and no effect with itself.
    for (const auto& [a, sa] : spectra) {
        for (const auto& [b, sb] : spectra) {
            // The areas-filled steps are one sound at different sizes.
            if (a >= b || (a.rfind("fill", 0) == 0 && b.rfind("fill", 0) == 0)) continue;
            EXPECT_LT(cosine(sa, sb), 0.9) << a << " and " << b;
        }
    }
}

TEST(SoundEffects, AreasFilledRisesLongerAndHigherWithTheShare) {
    const auto effects = renderedEffects();
    double lastLength = 0, lastEndPitch = 0;
    for (int step = 1; step <= kFillSteps; ++step) {
        const std::vector<float>& s = effects.at("fill" + std::to_string(step));
        SCOPED_TRACE(step);
        // The last 0.15 s are left out of the end pitch, which is read from the 0.08 s before
        // them; an effect must therefore last at least 0.23 s.
        const size_t tail = synth::samplesFor(0.15);
        const double startPitch = crossingsPerSecond(s, 0, synth::samplesFor(0.08));
        const double endPitch = crossingsPerSecond(s, s.size() - tail - synth::samplesFor(0.08), s.size() - tail);
        EXPECT_GT(endPitch, 1.5 * startPitch);
        // Each step is held against the one before; the first has only zeros to beat.
        EXPECT_GT(double(s.size()), lastLength);
        EXPECT_GT(endPitch, lastEndPitch);
        lastLength = s.size();
        lastEndPitch = endPitch;
    }
}

TEST(SoundEffects, WavFileHoldsTheSamplesAsSixteenBitMono) {
    // The last two lie outside the range -1 to 1, to show that they are clipped and do not wrap
    // round.
    const std::vector<float> s = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -2.0f};
    const std::vector<std::uint8_t> b = wavBytes(s, 22050);
    ASSERT_EQ(b.size(), 44 + 2 * s.size());
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out its own 8-byte head: 58 bytes in all here, so 50.
    EXPECT_EQ(read32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(read16(b, 20), 1);
    EXPECT_EQ(read16(b, 22), 1);
    EXPECT_EQ(read32(b, 24), 22050u);
    // Bytes per second: 22050 samples of 2 bytes each.
    EXPECT_EQ(read32(b, 28), 44100u);
    EXPECT_EQ(read16(b, 32), 2);
    EXPECT_EQ(read16(b, 34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(read32(b, 40), 2 * s.size());
    // Full scale is 32767, so 0.5 comes to 16383.5 and rounds away from zero to 16384. -1 gives
    // -32767; only clipping reaches -32768.
    const std::int16_t expected[] = {0, 16384, -16384, 32767, -32767, 32767, -32768};
    for (size_t i = 0; i < s.size(); ++i)
        EXPECT_EQ(std::int16_t(read16(b, 44 + 2 * i)), expected[i]) << "sample " << i;
}

TEST(SoundEffects, BuildWroteEachEffectAsTheSynthesizerMakesIt) {
    for (const Effect& e : gameEffects()) {
        const std::filesystem::path path = std::filesystem::path(GAME_DATA_ROOT) / "sounds" / (e.name + ".wav");
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        // Read whole as unsigned bytes, so it compares directly with wavBytes; any change to an
        // effect needs the files made again before this passes.
        const std::vector<std::uint8_t> onDisk{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(onDisk, wavBytes(renderEffect(e), kRateHz)) << path;
    }
}
