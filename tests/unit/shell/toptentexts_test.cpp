/*
 * Feeds three score rows to topTenTexts with Allegro's built-in font and checks wording, position
 * and colour of the heading and rows.
 */
#include "shell/toptentexts.h"

#include <gtest/gtest.h>

#include "draw/bitmap.h"

namespace {

TEST(TopTenTexts, HeadingAboveRowsWithoutSpacing) {
    // The library's own font is 8 pixels high.
    const std::vector<ScoreRow> rows = {{"Yo mama", 405000}, {"Ann", 7}, {"", 0}};
    const auto texts = topTenTexts(rows, font);
    const int white = Bitmap::makeColor(255, 255, 255);
    struct Expected {
        const char* text;
        int y;
    };
    // Rows lie one font height apart (100, 108, 116), and an empty name still gets its line.
    const Expected expected[] = {
        {"Top 10", 82}, {"Yo mama: 405000", 100}, {"Ann: 7", 108}, {": 0", 116}};
    ASSERT_EQ(texts.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(texts[i].text, expected[i].text) << i;
        EXPECT_EQ(texts[i].x, 300) << i;
        EXPECT_EQ(texts[i].y, expected[i].y) << i;
        EXPECT_EQ(texts[i].color, white) << i;
    }
}

}  // namespace
