/*
 * Lays out the menu's score table, finds the row under a point and marks the rows that can be
 * watched. The three functions share the first row's y and take the font's height as the row
 * pitch, so they must be given the same font, or a click would land on another row than the one
 * drawn.
 */
#include "shell/toptentexts.h"

#include <cstdio>

#include "draw/bitmap.h"
#include "draw/layout.h"
#include "draw/fittext.h"
#include "draw/font.h"

namespace {
constexpr int kTableXPx = 300;
constexpr int kFirstRowYPx = 100;
constexpr int kHeadingBottomPx = 90;
// Room for ": ", the 11 characters of the lowest 32-bit number and the closing null.
constexpr int kScoreBytes = 16;
constexpr int kMarkWidthPx = 8;
constexpr int kMarkGapPx = 4;
constexpr const char* kWatchHint = "Click a marked score to watch it";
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

int topTenRowAt(int x, int y, int rows, FONT* textFont) {
    const int height = text_height(textFont);
    // Points above the table must go before the division, which rounds toward zero: with 20-pixel
    // rows, y = 95 would give -5 / 20 = 0, the first row. There is no limit to the right.
    if (x < kTableXPx - kMarkWidthPx - kMarkGapPx || y < kFirstRowYPx) return -1;
    const int rank = (y - kFirstRowYPx) / height;
    return rank < rows ? rank : -1;
}

void drawWatchMarks(BITMAP* target, const std::vector<bool>& watched, FONT* textFont) {
    const int height = text_height(textFont);
    const int green = Bitmap::makeColor(120, 230, 120);
    bool any = false;
    for (std::size_t rank = 0; rank < watched.size(); ++rank) {
        if (!watched[rank]) continue;
        any = true;
        const int top = kFirstRowYPx + static_cast<int>(rank) * height;
        const int left = kTableXPx - kMarkWidthPx - kMarkGapPx;
        triangle(target, left, top + 1, left, top + height - 2, left + kMarkWidthPx,
                 top + height / 2, green);
    }
    // The hint leaves one row empty under the table: ten rows of 20 pixels end at y = 300 and it
    // stands at 100 + 11 * 20 = 320.
    if (any)
        textout_ex(target, textFont, kWatchHint, kTableXPx - kMarkWidthPx - kMarkGapPx,
                   kFirstRowYPx + static_cast<int>(watched.size() + 1) * height, green, -1);
}
