#include "sound/sound.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "scores/file_helpers.h"
#include "files/settings.h"
#include "platform/inputsource.h"

TEST(Sound, FillEffectGrowsWithTheShareFilled) {
    struct Case {
        double share;
        Sfx effect;
    };
    const Case cases[] = {{0.001, Sfx::Fill1}, {0.04, Sfx::Fill1}, {0.05, Sfx::Fill2},
                          {0.12, Sfx::Fill2}, {0.2, Sfx::Fill3},  {0.31, Sfx::Fill4},
                          {0.8, Sfx::Fill4},  {1.0, Sfx::Fill4}};
    for (const Case& c : cases) EXPECT_EQ(fillSfx(c.share), c.effect) << c.share;
}

TEST(Sound, EveryEffectFileWasMadeAndLoads) {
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
// Keys come as the library's keyboard thread reports them, through the one input path,
// and M is taken there as every screen's wait takes it.
TEST(Sound, WithoutADeviceStaysSilentAndMKeepsTheChoice) {
    static const bool installed = (installInput(), true);
    (void)installed;
    dropInputs();
    const auto type = [](int scancode, int character) {
        int code = scancode;
        keyboard_ucallback(character, &code);
    };
    TempFolder tmp;
    SettingsFile file(tmp / "enclose");
    Settings settings;
    testing::internal::CaptureStderr();
    {
        Sounds sounds(false, [&](bool off) {
            settings.soundOff = off;
            file.save(settings);
        });
        sounds.open();
        sounds.open();  // only the first opens, and only it may say so
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.rfind("enclose: no sound device found; playing without sound", 0), 0u) << err;
        EXPECT_FALSE(sounds.off());
        EXPECT_EQ(sounds.note(), nullptr);
        sounds.play(Sfx::HalfSolid);

        onSoundKey([&sounds] { sounds.switchMute(); });
        type(KEY_M, 'm');
        type(KEY_N, 'n');
        serviceSoundKey();
        InputEvent e{};
        ASSERT_TRUE(nextInput(&e));
        EXPECT_EQ(e.scancode, KEY_N) << "M is taken before the screen sees it";
        EXPECT_FALSE(nextInput(&e));
        EXPECT_TRUE(sounds.off());
        EXPECT_STREQ(sounds.note(), "Sound off");
        EXPECT_TRUE(file.load().soundOff);
        serviceSoundKey();
        EXPECT_TRUE(sounds.off()) << "a press flips once";

        type(KEY_M, 'm');
        dropInputs();
        serviceSoundKey();
        EXPECT_FALSE(sounds.off()) << "dropped input still switches the sound";
        EXPECT_STREQ(sounds.note(), "Sound on");
        EXPECT_FALSE(file.load().soundOff);

        // Two presses between frames flip twice; where a name is typed M is a letter.
        type(KEY_M, 'm');
        type(KEY_M, 'm');
        serviceSoundKey();
        EXPECT_FALSE(sounds.off());
        {
            const TypingKeys typing;
            type(KEY_M, 'm');
            serviceSoundKey();
            ASSERT_TRUE(nextInput(&e));
            EXPECT_EQ(e.character, 'm');
            EXPECT_FALSE(sounds.off());
        }
        type(KEY_M, 'm');
        serviceSoundKey();
        EXPECT_TRUE(sounds.off()) << "a switch again once nothing is typed";
        EXPECT_FALSE(nextInput(&e));
        onSoundKey({});
    }
}
