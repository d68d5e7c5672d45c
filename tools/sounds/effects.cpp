#include "effects.h"

#include <cmath>

using synth::Envelope;
using synth::Tone;
using synth::Wave;

namespace {
Tone tone(Wave wave, double startHz, double endHz, Envelope envelope, double level = 1.0,
          double delayS = 0.0) {
    Tone t;
    t.wave = wave;
    t.startHz = startHz;
    t.endHz = endHz;
    t.envelope = envelope;
    t.level = level;
    t.delayS = delayS;
    return t;
}

Tone arpeggio(Tone t, std::vector<double> semitones, double stepS) {
    t.arpeggio = std::move(semitones);
    t.arpeggioStepS = stepS;
    return t;
}

Tone withDuty(Tone t, double duty) {
    t.duty = duty;
    return t;
}

Tone seeded(Tone t, std::uint32_t seed) {
    t.seed = seed;
    return t;
}

// Rising arpeggio over a rising glide; each step is longer, starts higher and climbs
// further than the one before.
Effect fill(int step) {
    constexpr double kTriad[] = {0, 4, 7};
    const double lengthS = 0.35 + 0.25 * step;
    const double baseHz = 262.0 * std::pow(2.0, step / 4.0);
    const double topHz = baseHz * (1.2 + 0.2 * step);
    std::vector<double> notes;
    for (int i = 0; i <= 3 + step; ++i) notes.push_back(12.0 * (i / 3) + kTriad[i % 3]);
    const double stepS = (lengthS - 0.1) / notes.size();
    const Envelope env{0.01, lengthS - 0.16, 0.15};
    return {"fill" + std::to_string(step + 1), lengthS,
            {arpeggio(tone(Wave::Triangle, baseHz, topHz, env), notes, stepS),
             arpeggio(tone(Wave::Sine, baseHz * 2, topHz * 2, env, 0.4), notes, stepS)}};
}
}  // namespace

std::vector<Effect> gameEffects() {
    std::vector<Effect> effects = {
        // A short rising square chirp as the wall sets off.
        {"grow", 0.12, {withDuty(tone(Wave::Square, 880, 1760, {0.004, 0.03, 0.08}, 0.6), 0.125)}},
        // A hard click under a bright falling ping: the half locks into place.
        {"solid",
         0.2,
         {seeded(tone(Wave::Noise, 6000, 3000, {0.001, 0.005, 0.03}, 0.8), 7),
          tone(Wave::Triangle, 1568, 1175, {0.002, 0.02, 0.17})}},
        // A low noisy crunch over a falling saw: a ball broke the wall.
        {"lifelost",
         0.7,
         {seeded(tone(Wave::Noise, 1200, 200, {0.005, 0.1, 0.5}, 0.7), 11),
          tone(Wave::Saw, 220, 55, {0.005, 0.2, 0.49}, 0.8)}},
        // A square-wave fanfare climbing a major chord, with a held top note an octave down.
        {"won",
         1.4,
         {arpeggio(withDuty(tone(Wave::Square, 523.25, 523.25, {0.01, 1.0, 0.38}, 0.5), 0.5),
                   {0, 4, 7, 12, 7, 12}, 0.15),
          tone(Wave::Triangle, 261.63, 261.63, {0.02, 0.2, 0.28}, 0.7, 0.9)}},
        // A slow fall through a minor chord.
        {"lost",
         1.45,
         {arpeggio(tone(Wave::Triangle, 440, 330, {0.01, 0.9, 0.5}), {0, -3, -7, -12}, 0.3),
          arpeggio(withDuty(tone(Wave::Square, 220, 165, {0.01, 0.9, 0.5}, 0.25), 0.3),
                   {0, -3, -7, -12}, 0.3)}},
        // A mocking sing-song on a thin square, falling a minor third and back.
        {"insult",
         0.6,
         {arpeggio(withDuty(tone(Wave::Square, 784, 784, {0.01, 0.45, 0.13}, 0.5), 0.125),
                   {0, -3, 2, -3}, 0.14)}},
        // A soft high tick as a button lights up.
        {"lit", 0.06, {tone(Wave::Sine, 1320, 1320, {0.003, 0.01, 0.045})}},
        // Two quick square notes up a fifth: the button is pressed.
        {"press",
         0.16,
         {arpeggio(withDuty(tone(Wave::Square, 660, 660, {0.004, 0.08, 0.07}, 0.6), 0.5), {0, 7},
                   0.06)}},
        // A typewriter tap: a noise click and a short high triangle.
        {"key",
         0.05,
         {seeded(tone(Wave::Noise, 9000, 9000, {0.001, 0.003, 0.02}, 0.6), 23),
          tone(Wave::Triangle, 2093, 2093, {0.001, 0.005, 0.04}, 0.7)}},
        // A two-note sine chime up a sixth for Enter.
        {"enter",
         0.4,
         {arpeggio(tone(Wave::Sine, 784, 784, {0.005, 0.2, 0.19}), {0, 9}, 0.12),
          arpeggio(tone(Wave::Sine, 1568, 1568, {0.005, 0.2, 0.19}, 0.25), {0, 9}, 0.12)}},
    };
    for (int step = 0; step < kFillSteps; ++step) effects.push_back(fill(step));
    return effects;
}

std::vector<float> renderEffect(const Effect& effect) {
    std::vector<float> mix;
    for (const Tone& t : effect.tones) synth::mixInto(mix, synth::render(t));
    mix.resize(synth::samplesFor(effect.lengthS), 0.0f);
    synth::finish(mix, kEffectLoudness, kEffectMaxPeak);
    return mix;
}
