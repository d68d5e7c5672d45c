/*
 * Runs levelKeyOf over pairs of scancode and expected action, with the keys that must do nothing
 * in the same list as those that act.
 */
#include "input/keymap.h"

#include <allegro.h>
#include <gtest/gtest.h>

namespace {

TEST(LevelKeys, EachKeyHasItsActionAndOthersNone) {
    // P and Pause share one action; 0, which is no key's scancode, must give None.
    const std::pair<int, LevelKey> cases[] = {
        {KEY_LEFT, LevelKey::Left},   {KEY_RIGHT, LevelKey::Right}, {KEY_UP, LevelKey::Up},
        {KEY_DOWN, LevelKey::Down},   {KEY_SPACE, LevelKey::Wall},  {KEY_TAB, LevelKey::Turn},
        {KEY_P, LevelKey::Pause},     {KEY_PAUSE, LevelKey::Pause}, {KEY_ESC, LevelKey::None},
        {KEY_ENTER, LevelKey::None},  {KEY_O, LevelKey::None},      {KEY_4_PAD, LevelKey::None},
        {0, LevelKey::None},
    };
    for (const auto& [scancode, action] : cases)
        EXPECT_EQ(levelKeyOf(scancode), action) << "scancode " << scancode;
}

}  // namespace
