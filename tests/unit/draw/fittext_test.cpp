// Lines are cut to the window's width only when they would run past it, between
// characters, with "..." where the cut is.
#include "draw/fittext.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/toptentexts.h"

namespace {

// The library's own font: every character, also an unknown one, is 8 pixels wide.
constexpr int kCharPx = 8;

TEST(FitText, CutsOnlyWhatRunsPastTheWidth) {
    const std::string euro = "\xE2\x82\xAC";  // one character of three bytes
    struct Case {
        const char* name;
        std::string head, middle, tail;
        int width;
        std::string keepingStart, keepingEnd;
    };
    const Case cases[] = {
        {"fits exactly", "ab", "cdef", "gh", 8 * kCharPx, "abcdefgh", "abcdef"},
        {"tail makes it too long", "ab", "cdefgh", "ij", 9 * kCharPx, "abcd...ij", "abcdefgh"},
        {"too long either way", "ab", "cdefghij", "", 7 * kCharPx, "abcd...", "ab...ij"},
        {"nothing of the middle fits", "ab", "cdefg", "hi", 6 * kCharPx, "ab...hi", "ab...g"},
        {"cut between multi-byte characters", "", euro + euro + euro + euro, "!", 4 * kCharPx,
         "...!", euro + euro + euro + euro},
        {"cut keeps whole characters", "", euro + euro + euro + euro + euro, "", 4 * kCharPx,
         euro + "...", "..." + euro},
        {"empty middle", "ab", "", "", 1 * kCharPx, "ab...", "ab..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitKeepingStart(font, c.head, c.middle, c.tail, c.width), c.keepingStart)
            << c.name;
        EXPECT_EQ(fitKeepingEnd(font, c.head, c.middle, c.width), c.keepingEnd) << c.name;
    }
}

TEST(TopTenTexts, LongNamesGiveWayToTheirScores) {
    const std::string longest(255, 'W');
    const std::vector<ScoreRow> rows = {{longest, 405000}, {std::string(38, 'x'), 7},
                                        {std::string(39, 'y'), -12}};
    const auto texts = topTenTexts(rows, font);
    ASSERT_EQ(texts.size(), 4u);
    // 340 pixels from x = 300 to the window's edge: 42 characters.
    EXPECT_EQ(texts[1].text, std::string(31, 'W') + "...: 405000");
    EXPECT_EQ(texts[2].text, std::string(38, 'x') + ": 7") << "fits unchanged";
    EXPECT_EQ(texts[3].text, std::string(34, 'y') + "...: -12");
    EXPECT_EQ(rows[0].name, longest) << "the stored name stays whole";
    for (const auto& t : texts) EXPECT_LE(t.x + text_length(font, t.text.c_str()), 640);
}

}  // namespace
