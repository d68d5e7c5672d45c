#pragma once

// What the game played, as ALSA's file plugin records it (16-bit mono samples at the
// effects' own rate), and when each part of it was written: the recording grows as the
// library's mixer writes it out, so notes of its size against the clock tell when a
// sound in it was played.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

// The samples of a 16-bit mono WAV file; empty when it cannot be read as one.
std::vector<float> readWavSamples(const std::string& path);

class Recording {
public:
    explicit Recording(std::string path) : path_(std::move(path)) {}

    // Samples written so far.
    long samplesNow() const;
    // Notes how far the recording has come at this moment.
    void mark();
    // The moment the recording reached the sample, between the notes taken around it.
    // Before the first note or after the last, the nearest note's moment.
    Clock::time_point reachedAt(long sample) const;
    // The recording's length at the last note at or before the moment (0 when none), and
    // at the first note at or after it (the last note's when none): bounds of the sample
    // written at that moment.
    long sampleBefore(Clock::time_point when) const;
    long sampleAfter(Clock::time_point when) const;
    std::vector<float> samples() const;

private:
    struct Note {
        Clock::time_point when;
        long samples;
    };
    std::string path_;
    std::vector<Note> notes_;
};

// The best match of a sound in a recording, by normalised cross-correlation: 1 for the
// sound alone at any loudness, near 0 for unrelated sound or silence.
struct Match {
    long at = -1;         // the sample of the recording where the sound starts
    double score = 0.0;
};
// Looks for the sound starting anywhere in [from, to) of the recording.
Match findSound(const std::vector<float>& recording, const std::vector<float>& sound, long from,
                long to);
// Takes each playing of the sound that starts in [from, to) and scores at least
// minScore out of the recording, at the loudness it was mixed in with; how many. What
// is left then matches other sounds as if that one had not played.
int removeSound(std::vector<float>& recording, const std::vector<float>& sound, long from, long to,
                double minScore);
