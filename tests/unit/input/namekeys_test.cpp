/*
 * Feeds keys to applyNameKey and checks both of its results: the name it edits in place and the
 * returned flag that ends the entry. A table tries one key on one starting name, and a second test
 * repeats a wide character to show that the limit of 30 counts characters, not bytes.
 */
#include "input/namekeys.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// One character short of the limit and exactly at it, so that a case can step onto the thirtieth
// character or try to pass it.
const std::string k29(29, 'm');
const std::string k30(30, 'm');

// A scancode of 0 leaves the code point alone to decide what happens.
struct KeyCase {
    const char* name;
    std::string before;
    int scancode;
    int codepoint;
    std::string after;
    bool done;
};

// Names are UTF-8, so erasing the accented letter must take both of its bytes: C3 left behind
// alone would be a broken character.
const KeyCase kKeyCases[] = {
    {"letter", "ab", KEY_C, 'c', "abc", false},
    {"first_letter", "", KEY_A, 'A', "A", false},
    {"space", "a", KEY_SPACE, ' ', "a ", false},
    {"digit", "a", KEY_7, '7', "a7", false},
    {"enter", "abc", KEY_ENTER, '\r', "abc", true},
    {"keypad_enter", "", KEY_ENTER_PAD, '\r', "", true},
    {"backspace", "abc", KEY_BACKSPACE, '\b', "ab", false},
    {"backspace_on_empty", "", KEY_BACKSPACE, '\b', "", false},
    {"backspace_removes_whole_character", "a\xC3\xA9", KEY_BACKSPACE, '\b', "a", false},
    {"arrow", "ab", KEY_LEFT, 0, "ab", false},
    {"function_key", "ab", KEY_F1, 0, "ab", false},
    {"escape", "ab", KEY_ESC, 27, "ab", false},
    {"tab", "ab", KEY_TAB, '\t', "ab", false},
    {"delete_character", "ab", KEY_DEL, 127, "ab", false},
    {"c1_control", "ab", 0, 0x85, "ab", false},
    {"surrogate_half", "ab", 0, 0xD800, "ab", false},
    {"beyond_unicode", "ab", 0, 0x110000, "ab", false},
    {"two_byte_character", "", 0, 0xE9, "\xC3\xA9", false},
    {"three_byte_character", "x", 0, 0x20AC, "x\xE2\x82\xAC", false},
    {"four_byte_character", "", 0, 0x1F600, "\xF0\x9F\x98\x80", false},
    {"thirtieth_character", k29, KEY_Z, 'z', k29 + "z", false},
    {"thirtieth_is_wide", k29, 0, 0xE9, k29 + "\xC3\xA9", false},
    {"full_name_ignores_letters", k30, KEY_Z, 'z', k30, false},
    {"full_name_still_erases", k30, KEY_BACKSPACE, '\b', k29, false},
    {"full_name_still_ends", k30, KEY_ENTER, '\r', k30, true},
};

TEST(NameKeys, OneKeyAtATime) {
    for (const KeyCase& c : kKeyCases) {
        std::string name = c.before;
        EXPECT_EQ(applyNameKey(name, c.scancode, c.codepoint), c.done) << c.name;
        EXPECT_EQ(name, c.after) << c.name;
    }
}

TEST(NameKeys, ThirtyWideCharactersFillTheName) {
    std::string name;
    // 0x20AC takes three bytes in UTF-8: 30 accepted characters make 90 bytes, and the last five
    // calls must change nothing.
    for (int i = 0; i < 35; ++i) applyNameKey(name, 0, 0x20AC);
    EXPECT_EQ(utf8Length(name), 30);
    EXPECT_EQ(name.size(), 90u);
}

}  // namespace
