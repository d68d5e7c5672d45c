#include "shell/toptentexts.h"

#include <cstdio>

#include "draw/bitmap.h"
#include "draw/layout.h"
#include "shell/fittext.h"
#include "draw/font.h"

namespace {
constexpr int kTableXPx = 300;
constexpr int kFirstRowYPx = 100;
constexpr int kHeadingBottomPx = 90;
constexpr int kScoreBytes = 16;
}  // namespace

std::vector<PlacedText> topTenTexts(const std::vector<ScoreRow>& rows, FONT* textFont) {
    const int white = Bitmap::makeColor(kWhiteRgb);
    const int height = text_height(textFont);
    std::vector<PlacedText> texts{{"Top 10", kTableXPx, kHeadingBottomPx - height, white}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        char score[kScoreBytes];
        std::snprintf(score, sizeof score, ": %d", rows[i].score);
        // A name too long for the window gives way before its score does.
        texts.push_back({fitKeepingStart(textFont, "", rows[i].name, score,
                                         kScreenWidthPx - kTableXPx),
                         kTableXPx, kFirstRowYPx + static_cast<int>(i) * height, white});
    }
    return texts;
}
