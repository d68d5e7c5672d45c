/*
 * Checks the wording, pixel positions and colours of the four status texts for a few game states,
 * measured with Allegro's built-in font.
 */
#include "shell/statustexts.h"

#include <gtest/gtest.h>

#include "draw/bitmap.h"

namespace {

// The library's own font is 8 by 8 pixels per character, so the bottom line's top is
// at 479 - 8.
constexpr int kBottom = 471;
const int kGrey = Bitmap::makeColor(200, 200, 200);
const int kWhite = Bitmap::makeColor(255, 255, 255);

struct StatusCase {
    const char* name;
    int lives, score, level, percent, seconds;
    const char* livesText;
    const char* scoreText;
    const char* percentText;
    const char* levelText;
    // The level text starts 50 pixels after the score text ends, so it moves with the score's
    // length: "Score: 0" has 8 characters, giving 8 * 8 + 50 = 114, and "Score: 123456" has 13,
    // giving 154.
    int levelX;
};

// The spaces at the ends of the percent and level texts are part of what is compared.
const StatusCase kStatusCases[] = {
    {"first_level_start", 3, 0, 1, 0, 50, "Lives: 3", "Score: 0", "Percent Filled 0% ",
     "Level: 1 Time: 50  ", 8 * 8 + 50},
    {"wide_score_pushes_level_right", 1, 123456, 4, 79, 7, "Lives: 1", "Score: 123456",
     "Percent Filled 79% ", "Level: 4 Time: 7  ", 13 * 8 + 50},
    {"clock_run_out", 0, 2500, 2, 100, 0, "Lives: 0", "Score: 2500", "Percent Filled 100% ",
     "Level: 2 Time: 0  ", 11 * 8 + 50},
};

TEST(StatusTexts, TextsPositionsAndColours) {
    for (const StatusCase& c : kStatusCases) {
        const auto texts = statusTexts(c.lives, c.score, c.level, c.percent, c.seconds, font);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts[0].text, c.livesText);
        EXPECT_EQ(texts[1].text, c.scoreText);
        EXPECT_EQ(texts[2].text, c.percentText);
        EXPECT_EQ(texts[3].text, c.levelText);
        // These three arrays follow the order of texts: lives, score, percent, level. Lives and
        // percent share the top line, score and level the bottom one.
        const int xs[] = {1, 1, 350, c.levelX};
        const int ys[] = {1, kBottom, 1, kBottom};
        const int colours[] = {kGrey, kWhite, kGrey, kWhite};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(texts[i].x, xs[i]) << i;
            EXPECT_EQ(texts[i].y, ys[i]) << i;
            EXPECT_EQ(texts[i].color, colours[i]) << i;
        }
    }
}

}  // namespace
