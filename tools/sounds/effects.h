#pragma once

#include <string>
#include <vector>

#include "synth.h"

// The game's sound effects: each is a few tones mixed, cut to its length and finished
// to the same loudness with headroom below full scale.
struct Effect {
    std::string name;  // the file is sounds/<name>.wav
    double lengthS;
    std::vector<synth::Tone> tones;
};

constexpr double kEffectLoudness = 0.25;
constexpr double kEffectMaxPeak = 0.89;
// The areas-filled sound comes in this many steps of the share filled, fill1 the smallest.
constexpr int kFillSteps = 4;

// Every effect the game plays, the areas-filled steps among them.
std::vector<Effect> gameEffects();

// The effect's samples: its tones mixed, padded or cut to lengthS, then finished.
std::vector<float> renderEffect(const Effect& effect);
