// The sound search of the sound tests, on mixes made here from the effects the build made.
#include "recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kRateHz = 22050;
// The game mixes each voice at a quarter of full scale.
constexpr float kVoiceGain = 0.25f;
constexpr long kNear = long(0.15 * kRateHz);

std::vector<float> effect(const std::string& name) {
    return readWavSamples(std::string(ENCLOSE_DATA_DIR) + "/sounds/" + name + ".wav");
}

// The first 0.15 s of an effect: what the sound tests look for.
std::vector<float> head(const std::string& name) {
    std::vector<float> s = effect(name);
    s.resize(std::min(s.size(), size_t(0.15 * kRateHz)));
    return s;
}

// The effects mixed as the game's mixer does, each starting at its sample, rounded to
// the recording's 16 bits.
std::vector<float> mix(const std::vector<std::pair<std::string, long>>& playings, long length) {
    std::vector<float> out(length, 0.0f);
    for (const auto& [name, at] : playings) {
        const std::vector<float> s = effect(name);
        for (size_t i = 0; i < s.size() && at + long(i) < length; ++i) out[at + i] += kVoiceGain * s[i];
    }
    for (float& v : out) v = std::round(v * 32768.0f) / 32768.0f;
    return out;
}

struct MixCase {
    const char* name;
    const char* sought;
    long soughtAt;
    std::vector<std::pair<std::string, long>> others;
    std::vector<std::string> takenOut;  // in this order
    int removed;                        // playings of them in the mix
};

bool among(const std::string& name, const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A level's insult comes at random, over whatever a test waits for; the step that
// completes a wall plays its snap and its fill on the same sample.
TEST(Recording, EffectsTakenOutLeaveTheSoughtOneAsIfTheyHadNotPlayed) {
    const long second = kRateHz;
    const long kLater = long(0.209 * kRateHz);
    const std::vector<std::string> fills = {"fill1", "fill2", "fill3", "fill4"};
    const MixCase cases[] = {
        {"insult on the same sample", "solid", second, {{"insult", second}}, {"insult"}, 1},
        {"insult a little before", "solid", second, {{"insult", second - 2000}}, {"insult"}, 1},
        {"two insults", "solid", second, {{"insult", second - 9000}, {"insult", second + 9000}},
         {"insult"}, 2},
        {"insult over a lost life", "lifelost", second, {{"insult", second + 300}}, {"insult"}, 1},
        {"a snap under its fill", "solid", second, {{"fill4", second}}, fills, 1},
        // A run that failed: an insult with the first half's snap, then the second
        // half's snap with the fill 209 ms later.
        {"the second snap of that run",
         "solid",
         second + kLater,
         {{"solid", second}, {"insult", second}, {"fill4", second + kLater}},
         {"insult", "fill1", "fill2", "fill3", "fill4"},
         2},
        {"the fill of that run",
         "fill4",
         second + kLater,
         {{"solid", second}, {"insult", second}, {"solid", second + kLater}},
         {"insult", "solid"},
         3},
        {"nothing of what is taken out plays", "solid", second, {{"lifelost", 3 * second}},
         {"insult"}, 0},
    };
    for (const MixCase& c : cases) {
        std::vector<std::pair<std::string, long>> playings = c.others;
        playings.emplace_back(c.sought, c.soughtAt);
        std::vector<std::pair<std::string, long>> rest;
        for (const auto& p : playings)
            if (!among(p.first, c.takenOut)) rest.push_back(p);
        const long length = 4 * second;
        // Where the sound tests look: 150 ms either side.
        const long from = c.soughtAt - kNear, to = c.soughtAt + kNear;
        const std::vector<float> sought = head(c.sought);
        const Match reference = findSound(mix(rest, length), sought, from, to);

        std::vector<float> rec = mix(playings, length);
        const Match mixed = findSound(rec, sought, from, to);
        int removed = 0;
        for (const std::string& name : c.takenOut)
            removed += removeSound(rec, effect(name), c.soughtAt - second, c.soughtAt + second / 2, 0.5);
        EXPECT_EQ(removed, c.removed) << c.name;
        const Match cleaned = findSound(rec, sought, from, to);
        EXPECT_EQ(cleaned.at, c.soughtAt) << c.name;
        EXPECT_NEAR(cleaned.score, reference.score, 0.01) << c.name;
        if (c.removed > 0) {
            EXPECT_LT(mixed.score, reference.score - 0.1) << c.name << ": hidden before";
        }
    }
}

}  // namespace
