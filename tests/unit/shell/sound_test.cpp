/*
 * Checks which effect a filled share picks, that the effect files load, and how the M key switches
 * sound off and on. Presses are fed straight into Allegro's low-level keyboard callback and take
 * effect when pollMuteKey is called. By then the new choice is also in the setting file, from
 * which a later Sounds object starts.
 */
#include "shell/sound.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "scores/file_helpers.h"
#include "shell/soundsetting.h"

TEST(Sound, FillEffectGrowsWithTheShareFilled) {
    struct Case {
        double share;
        Sfx effect;
    };
    // Neighbouring rows close in on the steps: 0.04 still gives Fill1 and 0.05 already Fill2.
    const Case cases[] = {{0.001, Sfx::Fill1}, {0.04, Sfx::Fill1}, {0.05, Sfx::Fill2},
                          {0.12, Sfx::Fill2}, {0.2, Sfx::Fill3},  {0.31, Sfx::Fill4},
                          {0.8, Sfx::Fill4},  {1.0, Sfx::Fill4}};
    for (const Case& c : cases) EXPECT_EQ(fillSfx(c.share), c.effect) << c.share;
}

TEST(Sound, EveryEffectFileWasMadeAndLoads) {
    // Relies on the effects being numbered from 0 with Count last; an effect added before Count is
    // then covered too.
    for (int i = 0; i < static_cast<int>(Sfx::Count); ++i) {
        const std::string path = std::string(GAME_DATA_ROOT) + "/" + sfxPath(static_cast<Sfx>(i));
        SAMPLE* s = load_sample(path.c_str());
        ASSERT_NE(s, nullptr) << path;
        EXPECT_EQ(s->bits, 16) << path;
        EXPECT_FALSE(s->stereo) << path;
        EXPECT_GT(s->len, 0u) << path;
        destroy_sample(s);
    }
}

// Without a sound driver (none here): one line, then the game goes on and M still works.
// Presses come as the library's keyboard thread reports them.
TEST(Sound, WithoutADeviceStaysSilentAndMKeepsTheChoice) {
    TempFolder tmp;
    const std::string setting = tmp / "enclose/sound";
    testing::internal::CaptureStderr();
    {
        Sounds sounds(false, setting);
        // Read right after construction, so only what the constructor printed is counted.
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(sounds.off());
        EXPECT_EQ(sounds.note(), nullptr);
        sounds.play(Sfx::HalfSolid);

        ASSERT_NE(keyboard_lowlevel_callback, nullptr);
        keyboard_lowlevel_callback(KEY_M);
        // The bit 0x80 marks a key's release. Neither this nor the press of N may count as a
        // second press of M.
        keyboard_lowlevel_callback(KEY_M | 0x80);
        keyboard_lowlevel_callback(KEY_N);
        EXPECT_TRUE(sounds.pollMuteKey());
        EXPECT_FALSE(sounds.pollMuteKey()) << "a press flips once";
        EXPECT_TRUE(sounds.off());
        EXPECT_STREQ(sounds.note(), "Sound off");
        EXPECT_TRUE(readSoundOff(setting));

        keyboard_lowlevel_callback(KEY_M);
        EXPECT_TRUE(sounds.pollMuteKey());
        EXPECT_FALSE(sounds.off());
        EXPECT_STREQ(sounds.note(), "Sound on");
        EXPECT_FALSE(readSoundOff(setting));

        // Two presses between frames flip twice; presses forgotten flip nothing.
        keyboard_lowlevel_callback(KEY_M);
        keyboard_lowlevel_callback(KEY_M);
        // True means that presses were handled, even though two flips leave the sound as it was.
        EXPECT_TRUE(sounds.pollMuteKey());
        EXPECT_FALSE(sounds.off());
        keyboard_lowlevel_callback(KEY_M);
        sounds.forgetMuteKey();
        EXPECT_FALSE(sounds.pollMuteKey());
        EXPECT_FALSE(sounds.off());
        // Saves "off" for the next block, where an object not started muted must read it back.
        ASSERT_TRUE(writeSoundOff(setting, true));
    }
    testing::internal::CaptureStderr();
    {
        const Sounds saved(false, setting);
        EXPECT_TRUE(saved.off()) << "the saved choice is read back";
        // The saved choice is now "on", so only the constructor's first argument can turn the
        // sound off below.
        ASSERT_TRUE(writeSoundOff(setting, false));
        const Sounds optioned(true, setting);
        EXPECT_TRUE(optioned.off()) << "starting muted wins over the saved choice";
    }
    // Ends the capture and drops the text, which was counted above.
    testing::internal::GetCapturedStderr();
}
