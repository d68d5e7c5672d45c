#include "draw/font.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A datafile as load_datafile leaves it in memory: count objects of type DATA,
// with `typeAt22` in place of object 22 when there is one, ended by DAT_END.
std::vector<DATAFILE> makeDatafile(int count, int typeAt22, void* dataAt22) {
    static char payload[4];
    std::vector<DATAFILE> objects;
    for (int i = 0; i < count; ++i) {
        const bool at22 = i == kFontObject;
        objects.push_back({at22 ? dataAt22 : payload, at22 ? typeAt22 : DAT_DATA,
                           static_cast<long>(sizeof payload), nullptr});
    }
    objects.push_back({nullptr, DAT_END, 0, nullptr});
    return objects;
}

}  // namespace

struct FontCase {
    const char* name;
    int count;
    int typeAt22;
    bool expectFont;
};

TEST(FontFromDatafile, TakesObject22OnlyWhenItIsAFont) {
    const FontCase cases[] = {
        {"empty datafile", 0, DAT_FONT, false},
        {"too short: 22 objects", 22, DAT_FONT, false},
        {"object 22 is data", 23, DAT_DATA, false},
        {"object 22 is a bitmap", 23, DAT_BITMAP, false},
        {"object 22 is the last and a font", 23, DAT_FONT, true},
        {"font among more objects", 30, DAT_FONT, true},
    };
    for (const FontCase& c : cases) {
        std::vector<DATAFILE> data = makeDatafile(c.count, c.typeAt22, font);
        EXPECT_EQ(fontFromDatafile(data.data()), c.expectFont ? font : nullptr) << c.name;
    }
}

TEST(FontFromDatafile, NoDatafileGivesNoFont) { EXPECT_EQ(fontFromDatafile(nullptr), nullptr); }

TEST(FontFromDatafile, FontElsewhereDoesNotCount) {
    std::vector<DATAFILE> data = makeDatafile(23, DAT_DATA, nullptr);
    data[21] = {font, DAT_FONT, 0, nullptr};
    EXPECT_EQ(fontFromDatafile(data.data()), nullptr);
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
    EXPECT_EQ(speed_counter.load(), 42);
}
