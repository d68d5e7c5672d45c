/*
 * Prints lines in the game's font into an in-memory screen and checks what ScreenText finds at a
 * given spot. The table of cases prints over a drawn level and compares the numbers picked out by
 * a printf-like format, where no value means the line does not match. The last test asks instead
 * whether one fixed text shows, with the colour given or left open.
 */
#include "player/screen_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "frames.h"

namespace {

struct TextCase {
    const char* name;
    const char* drawn;   // what the game prints
    int x, y;
    Rgb colour;
    const char* format;                // what the reader looks for
    std::optional<Rgb> colourToRead;   // none: the colour found on the screen
    // None means the line must not be recognised at all, which differs from an empty list of
    // numbers.
    std::optional<std::vector<long>> numbers;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class ScreenTextTest : public ::testing::TestWithParam<TextCase> {};

// Texts printed over a level's frame the way the game prints them.
TEST_P(ScreenTextTest, ReadsTheNumbersOfAPrintedLine) {
    const TextCase& c = GetParam();
    const GameFontFile file;
    ASSERT_NE(file.font(), nullptr);
    const ScreenText text(file.font());
    std::srand(3);
    Game game(2, Bitmap(picturePath("islands.png").c_str()));
    Frame frame;
    Bitmap& back = frame.draw(game);
    // The text goes through "%s" so that a percent sign in it, as in "47% ", is printed and not
    // taken for a conversion.
    back.printf(c.x, c.y, Bitmap::makeColor(c.colour.r, c.colour.g, c.colour.b), file.font(),
                "%s", c.drawn);

    EXPECT_EQ(text.read(imageOf(back), c.x, c.y, c.format, c.colourToRead), c.numbers);
}

using Numbers = std::vector<long>;

// The last two cases must fail to read: one shows a different text, the other the right text in
// 255 grey where 200 is asked for. The score 1234567890 has every digit and still fits a 32-bit
// long.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScreenTextTest,
    ::testing::Values(
        TextCase{"lives", "Lives: 3", 1, 1, {200, 200, 200}, "Lives: %d", Rgb{200, 200, 200},
                 Numbers{3}},
        TextCase{"percent", "Percent Filled 47% ", 350, 1, {200, 200, 200},
                 "Percent Filled %d%% ", Rgb{200, 200, 200}, Numbers{47}},
        TextCase{"every_digit", "Score: 1234567890", 1, 464, {255, 255, 255}, "Score: %d",
                 Rgb{255, 255, 255}, Numbers{1234567890}},
        TextCase{"banner_over_the_picture", "Filled 83% Time Left: 37 Bonus: 1369", 100, 100,
                 {213, 180, 250}, "Filled %d%% Time Left: %d Bonus: %d", std::nullopt,
                 Numbers{83, 37, 1369}},
        TextCase{"another_line", "You lose!!!!!!", 100, 100, {150, 250, 200},
                 "Filled %d%% Time Left: %d Bonus: %d", std::nullopt, std::nullopt},
        TextCase{"another_colour", "Lives: 3", 1, 1, {255, 255, 255}, "Lives: %d",
                 Rgb{200, 200, 200}, std::nullopt}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(ScreenText, TellsWhichTextShows) {
    const GameFontFile file;
    ASSERT_NE(file.font(), nullptr);
    const ScreenText text(file.font());
    Bitmap screen(kWindowWidthPx, kWindowHeightPx);
    screen.fill(Bitmap::makeColor(kBackgroundRgb));
    screen.printf(50, 200, Bitmap::makeColor(255, 255, 255), file.font(), "Enter your name: %s",
                  "Ann");
    const Image image = imageOf(screen);
    const Rgb white{255, 255, 255};
    EXPECT_TRUE(text.shows(image, 50, 200, "Enter your name: Ann", white));
    // One letter more than the screen shows has to fail, so a matching beginning is not enough.
    EXPECT_FALSE(text.shows(image, 50, 200, "Enter your name: Anne", white));
    EXPECT_FALSE(text.shows(image, 50, 200, "Enter your name: Ann", Rgb{200, 0, 0}));
    EXPECT_TRUE(text.shows(image, 50, 200, "Enter your name: Ann"));
    // The position is exact: a single pixel to the right no longer matches.
    EXPECT_FALSE(text.shows(image, 51, 200, "Enter your name: Ann", white));
}

}  // namespace
