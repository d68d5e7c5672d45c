// Sound files are checked before the library reads them: whatever lies under an
// effect's name, the game goes on (that effect silent) without blocking or a big read.
#include "platform/soundfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "files/wavcheck.h"
#include "scores/file_helpers.h"
#include "sound/sound.h"

namespace {

// RIFF numbers are stored low byte first: 22050, which is 0x5622, becomes 22 56, and 22 56 00 00
// from le32.
std::string le16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string le32(unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// The id must have four characters. No pad byte follows a body of odd length, so such a chunk may
// only come last.
std::string chunk(const std::string& id, const std::string& body) {
    return id + le32(unsigned(body.size())) + body;
}
// The byte rate and block size are derived, so a case that changes one argument stays consistent:
// the defaults give 44100 bytes a second and blocks of 2. The body is 16 bytes long.
std::string fmt(unsigned channels = 1, unsigned bits = 16, unsigned rate = 22050,
                unsigned format = 1) {
    return chunk("fmt ", le16(format) + le16(channels) + le32(rate) +
                             le32(rate * channels * bits / 8) + le16(channels * bits / 8) +
                             le16(bits));
}
// The RIFF length counts what comes after it, the four letters of WAVE included, hence the + 4.
std::string riff(const std::string& chunks) { return "RIFF" + le32(unsigned(chunks.size() + 4)) + "WAVE" + chunks; }
// A short tone of 16-bit mono samples.
std::string samples(unsigned count) {
    // Each sample takes two bytes, and the values climb by 2000 and wrap at 65536.
    std::string s;
    for (unsigned i = 0; i < count; ++i) s += le16((i * 2000) & 0xFFFF);
    return chunk("data", s);
}

// An empty text means that the sound is accepted.
std::string faultOf(const std::string& bytes) {
    return wavFault(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(WavCheck, TakesWhatTheLibraryReadsAsMeantAndNothingElse) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;
    };
    // Three bytes of tail are too few for the 8 of a chunk header and are ignored. A length of
    // 0xFFFFFFFF would wrap a 32-bit offset it was added to, so the comparison with the file's
    // size has to hold there too. The 600000 samples make 1200000 bytes, above the limit of
    // 1048576.
    const Case cases[] = {
        {"mono 16 bits", riff(fmt() + samples(100)), ""},
        {"stereo 8 bits", riff(fmt(2, 8) + chunk("data", std::string(64, '\x80'))), ""},
        {"a list chunk between", riff(fmt() + chunk("LIST", "abcd") + samples(4)), ""},
        {"short tail", riff(fmt() + samples(4)) + "xyz", ""},
        {"not riff", "RIFX" + riff(fmt() + samples(4)).substr(4), "not a WAV sound"},
        {"cut header", "RIFF", "not a WAV sound"},
        {"data before format", riff(samples(4) + fmt()), "has its samples in the wrong place"},
        {"two formats", riff(fmt() + fmt() + samples(4)), "has its format in the wrong place"},
        {"two data chunks", riff(fmt() + samples(4) + samples(4)),
         "has its samples in the wrong place"},
        {"no data", riff(fmt()), "has no samples"},
        {"empty data", riff(fmt() + chunk("data", "")), "has no whole samples"},
        {"half a sample", riff(fmt() + chunk("data", "abc")), "has no whole samples"},
        {"data longer than the file", riff(fmt() + "data" + le32(0x7FFFFFF0) + "abcd"),
         "has a chunk longer than the file"},
        {"data length near 4 GiB", riff(fmt() + "data" + le32(0xFFFFFFFF) + "abcd"),
         "has a chunk longer than the file"},
        {"format cut short", riff(chunk("fmt ", le16(1) + le16(1)) + samples(4)),
         "has a format chunk cut short"},
        {"compressed", riff(fmt(1, 16, 22050, 2) + samples(4)), "is not plain PCM"},
        {"six channels", riff(fmt(6) + samples(6)), "has neither 1 nor 2 channels"},
        {"24 bits", riff(fmt(1, 24) + chunk("data", std::string(6, '\0'))),
         "has neither 8 nor 16 bits a sample"},
        {"rate of zero", riff(fmt(1, 16, 0) + samples(4)), "has no sensible sample rate"},
        {"over a megabyte", riff(fmt() + samples(600000)), "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) EXPECT_EQ(faultOf(c.bytes), c.fault) << c.name;
}

TEST(SoundFile, LoadsWhatTheLibraryLoadsFromTheFile) {
    // The library's own loader is the reference: for the game's effects the checked way must give
    // the same sound.
    for (int i = 0; i < static_cast<int>(Sfx::Count); ++i) {
        const std::string path = std::string(GAME_DATA_ROOT) + "/" + sfxPath(static_cast<Sfx>(i));
        SAMPLE* direct = load_sample(path.c_str());
        std::string why;
        SAMPLE* checked = loadSoundFile(path.c_str(), &why);
        // Asserted, not just expected, because the lines below read through both pointers.
        ASSERT_NE(direct, nullptr) << path;
        ASSERT_NE(checked, nullptr) << path;
        EXPECT_EQ(checked->bits, direct->bits) << path;
        EXPECT_EQ(checked->stereo, direct->stereo) << path;
        EXPECT_EQ(checked->freq, direct->freq) << path;
        // The comparison of the data reads this many samples from both buffers, so unequal lengths
        // must end the test first. len counts samples, not bytes: 100 of them at 16 bits are 200
        // bytes.
        ASSERT_EQ(checked->len, direct->len) << path;
        EXPECT_EQ(std::memcmp(checked->data, direct->data, direct->len * direct->bits / 8), 0)
            << path;
        destroy_sample(direct);
        destroy_sample(checked);
    }
}

// Each in a child under an alarm: a read that blocks fails the test instead of stalling it.
// A refusal says why, for the player's one line.
TEST(SoundFile, AnythingButASmallWavIsRefusedAtOnce) {
    // These are 244 bytes: 44 of headers and 200 of samples. The damaged case keeps the first 60,
    // so its data chunk claims 200 bytes where 16 are left.
    const std::string good = riff(fmt() + samples(100));
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool loads;
        const char* why;
    };
    const Case cases[] = {
        {"small wav", [&](const std::string& p) { writeFile(p, good); }, true, ""},
        {"named pipe", [](const std::string& p) { mkfifo(p.c_str(), 0644); }, false,
         "not a plain file"},
        {"folder", [](const std::string& p) { mkdir(p.c_str(), 0755); }, false, "not a plain file"},
        {"link to /dev/zero", [](const std::string& p) { symlink("/dev/zero", p.c_str()); }, false,
         "not a plain file"},
        {"missing", [](const std::string&) {}, false, "No such file or directory"},
        {"huge valid wav",
         [](const std::string& p) {
             // 200 MB of samples, most of them a hole: only the size counts.
             writeFile(p, riff(fmt() + "data" + le32(200u << 20)));
             // The headers take 44 bytes, so the stretched file really holds the 200 MB that its
             // data chunk claims, while hardly any of it is written to the disk.
             truncate(p.c_str(), (200 << 20) + 44);
         },
         false, "larger than 1048576 bytes"},
        {"damaged wav", [&](const std::string& p) { writeFile(p, good.substr(0, 60)); }, false,
         "has a chunk longer than the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file name, so each gets a folder of its own.
        TempFolder dir;
        const std::string path = dir / "grow.wav";
        c.make(path);
        // What the child sets in memory does not reach the test, so the outcome comes back as the
        // exit code (0 loaded, 1 refused, 2 the reason could not be written) and the reason
        // through why.txt.
        const int status = runChild(dir / "err.txt", [&] {
            // No handler is set here, so after 10 seconds the signal ends the child and WIFEXITED
            // below is false.
            alarm(10);
            std::string why;
            SAMPLE* s = loadSoundFile(path.c_str(), &why);
            const bool loaded = s != nullptr;
            if (s) destroy_sample(s);
            if (!writeFile(dir / "why.txt", why)) return 2;
            return loaded ? 0 : 1;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), c.loads ? 0 : 1);
        EXPECT_EQ(fileText(dir / "why.txt"), c.why);
        EXPECT_EQ(fileText(dir / "err.txt"), "");
    }
}
