#include "shell/toptentexts.h"

#include <cstdio>

#include "draw/bitmap.h"
#include "draw/layout.h"

namespace {
constexpr int kTableXPx = 300;
constexpr int kFirstRowYPx = 100;
constexpr int kHeadingBottomPx = 90;
constexpr int kRowBytes = 512;
}  // namespace

std::vector<PlacedText> topTenTexts(const std::vector<ScoreRow>& rows, FONT* textFont) {
    const int white = Bitmap::makeColor(kWhiteRgb);
    const int height = text_height(textFont);
    std::vector<PlacedText> texts{{"Top 10", kTableXPx, kHeadingBottomPx - height, white}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        char line[kRowBytes];
        std::snprintf(line, sizeof line, "%s: %d", rows[i].name.c_str(), rows[i].score);
        texts.push_back({line, kTableXPx, kFirstRowYPx + static_cast<int>(i) * height, white});
    }
    return texts;
}
