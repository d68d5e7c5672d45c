#include "shell/statustexts.h"

#include <cstdio>

#include "draw/bitmap.h"
#include "draw/layout.h"

namespace {
constexpr int kGapAfterScorePx = 50;
constexpr int kPercentXPx = 350;

template <std::size_t N, typename... Args>
std::string format(const char* pattern, Args... args) {
    char buffer[N];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}
}  // namespace

std::array<PlacedText, 4> statusTexts(int lives, int score, int level, int percent, int seconds,
                                      FONT* textFont) {
    const int grey = Bitmap::makeColor(kStatusGreyRgb);
    const int white = Bitmap::makeColor(kWhiteRgb);
    const int bottom = kStatusBottomPx - text_height(textFont);
    const std::string scoreText = format<128>("Score: %d", score);
    return {{
        {format<512>("Lives: %d", lives), 1, 1, grey},
        {scoreText, 1, bottom, white},
        {format<512>("Percent Filled %d%% ", percent), kPercentXPx, 1, grey},
        {format<128>("Level: %d Time: %d  ", level, seconds),
         text_length(textFont, scoreText.c_str()) + kGapAfterScorePx, bottom, white},
    }};
}

int shownSeconds(std::atomic<int>& clock) {
    const int seconds = clock.load();
    if (seconds >= 0) return seconds;
    // A tick of the one-second timer between the test and the store is overwritten.
    clock.store(0);
    return 0;
}
