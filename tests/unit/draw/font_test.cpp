/*
 * Checks which datafiles count as holding the game's font, which font the program starts with, and
 * how the timer callbacks step their counters. holdsGameFont needs just the list of object types,
 * so the cases build such lists without any file.
 */
#include "draw/font.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct FontCase {
    const char* name;
    int count;
    std::uint32_t typeAt22;
    bool expectFont;
};

// The objects' types of a datafile: count of them, DATA but typeAt22 at object 22.
std::vector<std::uint32_t> objectTypes(int count, std::uint32_t typeAt22) {
    std::vector<std::uint32_t> types(count, DAT_DATA);
    // Objects are numbered from 0, so a list of 22 ends at object 21 and writing here would run
    // past its end.
    if (count > kFontObject) types[kFontObject] = typeAt22;
    return types;
}

TEST(GameFont, TakesObject22OnlyWhenItIsAFont) {
    const FontCase cases[] = {
        {"empty datafile", 0, DAT_FONT, false},
        {"too short: 22 objects", 22, DAT_FONT, false},
        {"object 22 is data", 23, DAT_DATA, false},
        {"object 22 is a bitmap", 23, DAT_BITMAP, false},
        {"object 22 is the last and a font", 23, DAT_FONT, true},
        {"font among more objects", 30, DAT_FONT, true},
    };
    for (const FontCase& c : cases)
        EXPECT_EQ(holdsGameFont(objectTypes(c.count, c.typeAt22)), c.expectFont) << c.name;
}

TEST(GameFont, FontElsewhereDoesNotCount) {
    std::vector<std::uint32_t> types = objectTypes(23, DAT_DATA);
    types[21] = DAT_FONT;
    EXPECT_FALSE(holdsGameFont(types));
}

TEST(StartupGlobals, FontStartsAsTheLibraryFont) { EXPECT_EQ(game_font, font); }

TEST(StartupTimers, CallbacksStepTheirCounterByOne) {
    speed_counter = 41;
    inc_speed_counter();
    EXPECT_EQ(speed_counter.load(), 42);

    // The level clock goes on below zero; only the status line clamps it.
    time_left = 0;
    dec_time_left();
    dec_time_left();
    EXPECT_EQ(time_left.load(), -2);
    // Still 42 after two steps of the level clock: the callbacks do not touch each other's
    // counter.
    EXPECT_EQ(speed_counter.load(), 42);
}
