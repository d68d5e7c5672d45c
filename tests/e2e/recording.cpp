/*
 * Turns 16-bit samples into floats, relates positions in a growing recording to clock time, and
 * finds or subtracts a known sound in it. The time lookups work only from the notes that mark has
 * collected, so marks have to be taken while the recording is written. Removal repeats the search
 * after each subtraction, so that a louder playing no longer hides the next.
 */
#include "recording.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {
constexpr size_t kWavHeaderBytes = 44;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<float> fromSixteenBit(const char* bytes, size_t count) {
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) {
        std::int16_t v;
        // memcpy avoids an unaligned read; the bytes are taken in the machine's own order.
        std::memcpy(&v, bytes + 2 * i, 2);
        out[i] = v / 32768.0f;
    }
    return out;
}
}  // namespace

std::vector<float> readWavSamples(const std::string& path) {
    const std::string bytes = fileText(path);
    // Finding "data" at byte 36 admits only the plain 44-byte header, with no extra chunks before
    // the samples.
    if (bytes.size() < kWavHeaderBytes || bytes.compare(0, 4, "RIFF") != 0 ||
        bytes.compare(36, 4, "data") != 0)
        return {};
    return fromSixteenBit(bytes.data() + kWavHeaderBytes, (bytes.size() - kWavHeaderBytes) / 2);
}

long Recording::samplesNow() const {
    struct stat info {};
    return stat(path_.c_str(), &info) == 0 ? static_cast<long>(info.st_size / 2) : 0;
}

void Recording::mark() { notes_.push_back({Clock::now(), samplesNow()}); }

Clock::time_point Recording::reachedAt(long sample) const {
    if (notes_.empty()) return Clock::now();
    for (size_t i = 1; i < notes_.size(); ++i) {
        const Note& a = notes_[i - 1];
        const Note& b = notes_[i];
        if (sample > b.samples) continue;
        if (sample <= a.samples) return a.when;
        // The two tests above leave a.samples < sample <= b.samples, so the divisor is never 0.
        // With notes of 1000 samples at 0 ms and 3000 at 100 ms, sample 1500 gives 0.25, or 25 ms.
        const double share = double(sample - a.samples) / double(b.samples - a.samples);
        return a.when + std::chrono::duration_cast<Clock::duration>((b.when - a.when) * share);
    }
    return notes_.back().when;
}

long Recording::sampleBefore(Clock::time_point when) const {
    long samples = 0;
    // Notes are in time order, so the last one that passes is the nearest before the moment.
    for (const Note& n : notes_)
        if (n.when <= when) samples = n.samples;
    return samples;
}

long Recording::sampleAfter(Clock::time_point when) const {
    for (const Note& n : notes_)
        if (n.when >= when) return n.samples;
    return notes_.empty() ? 0 : notes_.back().samples;
}

std::vector<float> Recording::samples() const {
    const std::string bytes = fileText(path_);
    return fromSixteenBit(bytes.data(), bytes.size() / 2);
}

Match findSound(const std::vector<float>& recording, const std::vector<float>& sound, long from,
                long to) {
    Match best;
    double soundEnergy = 0;
    for (float s : sound) soundEnergy += double(s) * s;
    const long n = static_cast<long>(sound.size());
    from = std::max(0L, from);
    // The sound must fit whole: 300 samples in a recording of 1000 can start at 700 at the latest.
    to = std::min(to, static_cast<long>(recording.size()) - n + 1);
    if (soundEnergy == 0 || from >= to) return best;

    // The recording's energy under the sound, slid along.
    double energy = 0;
    for (long i = from; i < from + n; ++i) energy += double(recording[i]) * recording[i];
    for (long at = from; at < to; ++at) {
        if (at > from) {
            energy += double(recording[at + n - 1]) * recording[at + n - 1] -
                      double(recording[at - 1]) * recording[at - 1];
        }
        // Skips silence, where the score would divide by zero or by the rounding left over from
        // sliding.
        if (energy <= 1e-9) continue;
        double dot = 0;
        for (long i = 0; i < n; ++i) dot += double(sound[i]) * recording[at + i];
        const double score = dot / std::sqrt(soundEnergy * energy);
        // The best score starts at 0, so an inverted match never wins and at stays -1 when nothing
        // correlates.
        if (score > best.score) best = {at, score};
    }
    return best;
}

int removeSound(std::vector<float>& recording, const std::vector<float>& sound, long from, long to,
                double minScore) {
    // A sound is mixed in scaled and otherwise unchanged: the least-squares scale of the
    // match takes it out to the rounding of the samples.
    constexpr int kMostPlayings = 8;
    double soundEnergy = 0;
    for (float s : sound) soundEnergy += double(s) * s;
    int removed = 0;
    while (removed < kMostPlayings) {
        const Match m = findSound(recording, sound, from, to);
        // A silent sound also ends here, as findSound returns -1 for it, before the division by
        // soundEnergy.
        if (m.at < 0 || m.score < minScore) break;
        const long n = std::min(static_cast<long>(sound.size()),
                                static_cast<long>(recording.size()) - m.at);
        double dot = 0;
        for (long i = 0; i < n; ++i) dot += double(sound[i]) * recording[m.at + i];
        const double gain = dot / soundEnergy;
        for (long i = 0; i < n; ++i) recording[m.at + i] -= static_cast<float>(gain * sound[i]);
        ++removed;
    }
    return removed;
}
