/*
 * Turns a level's numbers and a watched game's caption into finished strings with position and
 * colour, without drawing them. Positions are measured with the font passed in, so the texts must
 * be drawn with that same font to meet the bottom edge and the right margin.
 */
#include "shell/statustexts.h"

#include <cstdio>

#include "draw/bitmap.h"
#include "draw/layout.h"
#include "draw/fittext.h"

namespace {
constexpr int kGapAfterScorePx = 50;
constexpr int kPercentXPx = 350;
constexpr int kCaptionRoomPx = 300;
constexpr int kCaptionMarginPx = 2;

template <std::size_t N, typename... Args>
std::string format(const char* pattern, Args... args) {
    char buffer[N];
    // A text longer than N - 1 characters is cut there and still ends in a null.
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}
}  // namespace

std::array<PlacedText, 4> statusTexts(int lives, int score, int level, int percent, int seconds,
                                      FONT* textFont) {
    const int grey = Bitmap::makeColor(kStatusGreyRgb);
    const int white = Bitmap::makeColor(kWhiteRgb);
    const int bottom = kStatusBottomPx - text_height(textFont);
    // Built first because its width places the level text: a score 90 pixels wide puts that at x =
    // 90 + 50 = 140.
    const std::string scoreText = format<128>("Score: %d", score);
    return {{
        {format<512>("Lives: %d", lives), 1, 1, grey},
        {scoreText, 1, bottom, white},
        {format<512>("Percent Filled %d%% ", percent), kPercentXPx, 1, grey},
        {format<128>("Level: %d Time: %d  ", level, seconds),
         text_length(textFont, scoreText.c_str()) + kGapAfterScorePx, bottom, white},
    }};
}

PlacedText replayCaption(const std::string& name, const std::string& tail, FONT* textFont) {
    const std::string text = fitKeepingStart(textFont, "Replay: ", name, tail, kCaptionRoomPx);
    return {text, kScreenWidthPx - kCaptionMarginPx - text_length(textFont, text.c_str()),
            kStatusBottomPx - text_height(textFont), Bitmap::makeColor(kWhiteRgb)};
}
