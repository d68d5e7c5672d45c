// Picture and pointer files are checked by their headers before the library decodes
// them: lying, huge or strange files are refused at once with one line.
#include "files/picturecheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "crafted_files.h"
#include "draw/bitmap.h"
#include "platform/picturechild.h"
#include "scores/file_helpers.h"

namespace {

// Headers as the formats define them, with only the fields the check reads filled in.
std::string bmp(int w, int h) {
    return "BM" + le32(154) + le32(0) + le32(54) + le32(40) + le32(unsigned(w)) +
           le32(unsigned(h)) + le16(1) + le16(24) + std::string(100, '\0');
}
std::string pcx(unsigned xMax, unsigned yMax, unsigned bytesPerLine = 0) {
    std::string s(128, '\0');
    s[0] = 0x0A;
    s.replace(8, 4, le16(xMax) + le16(yMax));
    s[65] = 3;
    s.replace(66, 2, le16(bytesPerLine ? bytesPerLine : xMax + 1));
    return s;
}
std::string tga(unsigned w, unsigned h, char type = 2) {
    return std::string("\0\0", 2) + type + std::string(9, '\0') + le16(w) + le16(h) + "\x18" +
           '\0';
}
std::string png(unsigned w, unsigned h) {
    return std::string("\x89PNG\r\n\x1A\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
           std::string("\x08\x02\0\0\0", 5);
}
std::string jpeg(unsigned w, unsigned h) {
    const std::string app0 = std::string("\xFF\xE0", 2) + be16(16) + std::string(14, 'J');
    return std::string("\xFF\xD8", 2) + app0 + std::string("\xFF\xC0", 2) + be16(17) + "\x08" +
           be16(h) + be16(w) + std::string(12, '\0');
}
std::string lbm(unsigned w, unsigned h) {
    return "FORM" + be32(40) + "ILBM" + "ANNO" + be32(3) + "abc" + '\0' + "BMHD" + be32(20) +
           be16(w) + be16(h) + std::string(16, '\0');
}

// The check of bytes as the start of a file of fileBytes bytes.
std::string faultOf(const std::string& name, const std::string& bytes, std::size_t fileBytes) {
    return pictureFault(name, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                        fileBytes);
}

// An LBM of w by h pixels and the given compression (0 none, 1 packed) whose body
// holds bodyBytes bytes.
std::string lbmWithBody(unsigned w, unsigned h, char compression, std::size_t bodyBytes) {
    const std::string body = "BMHD" + be32(20) + be16(w) + be16(h) + be32(0) + '\x04' + '\0' +
                             compression + '\0' + be16(0) + "\x0A\x0B" + be16(w) + be16(h) +
                             "CMAP" + be32(48) + std::string(48, '\x11') + "BODY" +
                             be32(unsigned(bodyBytes)) + std::string(bodyBytes, '\0');
    return "FORM" + be32(unsigned(body.size() + 4)) + "ILBM" + body;
}

}  // namespace

TEST(PictureCheck, GeneratedPicturesAndPointersPass) {
    const std::string root = GAME_DATA_ROOT;
    int checked = 0;
    for (const std::string& folder : {root + "/pics", root + "/mice"})
        for (const std::string& name : listFolder(folder)) {
            if (name == "fonts.dat") continue;
            const std::string bytes = fileText(folder + "/" + name);
            EXPECT_EQ(faultOf(name, bytes, bytes.size()), "") << name;
            ++checked;
        }
    EXPECT_GE(checked, 3) << "the game data is made before the tests";
}

TEST(PictureCheck, HeadersAreReadByTheNamesExtension) {
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        const char* fault;  // "" for a picture the loader may have
    };
    const Case cases[] = {
        {"small bmp", "a.bmp", bmp(36, 36), ""},
        {"top-down bmp", "a.BMP", bmp(36, -36), ""},
        {"154-byte bmp claiming 20000 by 20000", "a.bmp", bmp(20000, 20000),
         "declares 20000 by 20000 pixels, more than 8192 a side"},
        {"bmp of no width", "a.bmp", bmp(0, 5), "declares no pixels"},
        {"bmp with a negative width", "a.bmp", bmp(-5, 5), "declares no pixels"},
        {"8192 square bmp", "a.bmp", bmp(8192, 8192),
         "declares 8192 by 8192 pixels, too many to decode"},
        {"largest decodable bmp", "a.bmp", bmp(4096, 4096), ""},
        {"pcx", "a.pcx", pcx(99, 49), ""},
        {"pcx with its corners swapped", "a.pcx", pcx(0, 0).replace(4, 2, le16(9)),
         "declares no pixels"},
        {"pcx with short lines", "a.pcx", pcx(99, 49, 3), "has a PCX header that does not add up"},
        {"tga", "a.tga", tga(640, 480), ""},
        {"tga of an unknown type", "a.tga", tga(640, 480, 7), "not a TGA picture"},
        {"huge tga", "a.tga", tga(65535, 65535),
         "declares 65535 by 65535 pixels, more than 8192 a side"},
        {"png", "a.png", png(600, 400), ""},
        {"png 4 billion wide", "a.png", png(0xFFFFFFFF, 1),
         "declares 4294967295 by 1 pixels, more than 8192 a side"},
        {"jpeg", "a.jpg", jpeg(600, 400), ""},
        {"huge jpeg", "a.jpeg", jpeg(20000, 20000),
         "declares 20000 by 20000 pixels, more than 8192 a side"},
        {"jpeg without a frame", "a.jpg", jpeg(1, 1).substr(0, 22),
         "has no JPEG frame size in its first bytes"},
        {"lbm", "a.lbm", lbm(320, 200), ""},
        {"huge lbm", "a.lbm", lbm(60000, 60000),
         "declares 60000 by 60000 pixels, more than 8192 a side"},
        {"png bytes named bmp", "a.bmp", png(10, 10), "not a BMP picture"},
        {"empty png", "a.png", "", "not a PNG picture"},
        {"header cut short", "a.png", png(10, 10).substr(0, 20), "not a PNG picture"},
        {"no extension", "picture", png(10, 10), "not a kind of picture the game reads"},
        {"dot in the folder only", "dir.png/picture", png(10, 10),
         "not a kind of picture the game reads"},
    };
    // Headers alone, as the start of a file as large as the game takes.
    for (const Case& c : cases)
        EXPECT_EQ(faultOf(c.file, c.bytes, kMaxPictureFileBytes), c.fault) << c.name;
}

// Small files whose headers claim more than they hold: the library's loaders would
// skip to the far end a byte at a time or wait out pixels that are not there, seconds
// each. Run-length layouts need at least a packet for the most pixels one can give.
TEST(PictureCheck, FilesHoldingLessThanTheirHeadersClaimAreRefused) {
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        const char* fault;
    };
    const std::string rle8 = bmp(4096, 4096).replace(30, 4, le32(1)).replace(28, 2, le16(8));
    std::string pcxPacked = pcx(4095, 4095);
    pcxPacked[2] = 1;
    const Case cases[] = {
        {"bmp whose pixels lie 2 GB on", "far.bmp", bmpPixelsFarOn(),
         "has its pixels start past its end"},
        {"bmp of 4096 by 4096 in 130 bytes", "a.bmp", bmp(4096, 4096),
         "is cut short: its header needs at least 50319415 bytes, the file has 130"},
        {"bmp whose last row is begun", "a.bmp", bmp(4, 4).substr(0, 54 + 12 * 3 + 1), ""},
        {"run-length bmp ending early", "a.bmp", rle8, ""},
        {"tga of 4096 by 4096 in 18 bytes", "a.tga", tga(4096, 4096),
         "is cut short: its header needs at least 50319379 bytes, the file has 18"},
        {"packed tga of 4096 by 4096 in 22 bytes", "a.tga", tga(4096, 4096, 10) + "\xFF\1\2\3",
         "is cut short: its header needs at least 524306 bytes, the file has 22"},
        {"packed tga of one packet", "a.tga", tga(128, 1, 10) + "\xFF\1\2\3", ""},
        {"tga whose colour map runs past its end", "a.tga",
         tga(1, 1, 1).replace(1, 1, "\1").replace(5, 3, le16(256) + "\x18"),
         "is cut short: its header needs at least 787 bytes, the file has 18"},
        {"packed pcx of 4096 by 4096 in 128 bytes", "a.pcx", pcxPacked,
         "is cut short: its header needs at least 1597958 bytes, the file has 128"},
        {"lbm with a chunk of 2 GB", "chunk.lbm", lbmWithLongChunk(),
         "has a chunk longer than the file"},
        {"lbm whose form claims more than the file", "a.lbm",
         lbmWithBody(16, 8, 0, 64).replace(4, 4, be32(1u << 30)), "has a chunk longer than the file"},
        {"lbm with a colour map of 300 entries", "smash.lbm", lbmWithLongColourMap(),
         "has a colour map of 300 entries, more than 256"},
        {"lbm whole", "a.lbm", lbmWithBody(16, 8, 0, 64), ""},
        {"lbm with its last row begun", "a.lbm", lbmWithBody(16, 8, 0, 57), ""},
        {"lbm cut in its body", "a.lbm", lbmWithBody(16, 8, 0, 56),
         "is cut short: its header needs at least 57 bytes of pixels, the body has 56"},
        {"packed lbm of 4096 by 4096 in a run", "a.lbm", lbmWithBody(4096, 4096, 1, 2),
         "is cut short: its header needs at least 131072 bytes of pixels, the body has 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(faultOf(c.file, c.bytes, c.bytes.size()), c.fault) << c.name;
}

// Each file is loaded in a child under an alarm: a loader that blocks, takes
// gigabytes or crashes fails the test instead of stalling or ending it.
TEST(BitmapLoad, HostileFilesAreRefusedWithOneLine) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const std::string&)> make;
        const char* line;  // after "Could not load <path>"
        // The damage may go unseen in the loader's process: the 1 by 1 picture it
        // decoded then comes back, silently, and nothing else is hurt.
        bool mayLoadHarmlessly = false;
        // Takes the loader seconds: given a bound far below that on any machine.
        bool slow = false;
    };
    const Case cases[] = {
        {"lying bmp", "big.bmp", [](const std::string& p) { writeFile(p, bmp(20000, 20000)); },
         ": declares 20000 by 20000 pixels, more than 8192 a side"},
        {"named pipe", "pipe.png", [](const std::string& p) { mkfifo(p.c_str(), 0644); },
         ": not a plain file"},
        {"folder", "folder.pcx", [](const std::string& p) { mkdir(p.c_str(), 0755); },
         ": not a plain file"},
        {"missing", "gone.png", [](const std::string&) {}, ""},
        {"text file", "notes.txt", [](const std::string& p) { writeFile(p, "hello"); },
         ": not a kind of picture the game reads"},
        {"lbm that would smash the loader's stack", "smash.lbm",
         [](const std::string& p) { writeFile(p, lbmWithLongColourMap()); },
         ": has a colour map of 300 entries, more than 256"},
        {"tga corrupting the loader's heap", "heap.tga",
         [](const std::string& p) { writeFile(p, tgaRunPastItsRow()); },
         ": the library's loader crashed on it (Aborted)", true},
        {"png taking seconds", "slow.png", [](const std::string& p) { writeFile(p, slowPng()); },
         ": took longer than 50 ms to load", false, true},
        {"bmp whose pixels lie 2 GB on", "far.bmp",
         [](const std::string& p) { writeFile(p, bmpPixelsFarOn()); },
         ": has its pixels start past its end"},
        // Found by the long fuzzer runs.
        {"bmp whose runs go on past its rows", "runs.bmp",
         [](const std::string& p) { writeFile(p, bmpRunsPastItsRows()); },
         ": the library's loader crashed on it ("},
        {"top-down bmp, a negative size to the loader", "topdown.bmp",
         [](const std::string& p) { writeFile(p, bmpTopDown()); }, ""},
        {"tga whose colour map has entries of no bits", "nobits.tga",
         [](const std::string& p) { writeFile(p, tgaColourMapOfNoBits()); },
         ": the library's loader crashed on it ("},
        {"lbm of no bit planes taking seconds", "noplanes.lbm",
         [](const std::string& p) { writeFile(p, lbmWithNoPlanes()); },
         ": took longer than 50 ms to load", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / c.file;
        const std::string out = dir / "out.txt";
        c.make(path);
        const int status = runChild(dir / "err.txt", [&] {
            alarm(10);
            // The others get the game's own bound, so that a loaded machine cannot make
            // them late.
            if (c.slow)
                setPictureLoader([](const char* file, std::string* why, std::chrono::milliseconds) {
                    return loadPictureApart(file, why, std::chrono::milliseconds(50));
                });
            else
                setPictureLoader(loadPictureApart);
            if (!freopen(out.c_str(), "w", stdout)) return 3;
            const Bitmap picture(path.c_str());
            const bool standIn = picture.getError() && picture.getWidth() == 100;
            const bool tiny = !picture.getError() && picture.getWidth() == 1;
            std::fflush(stdout);
            return standIn ? 0 : tiny ? 4 : 1;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        if (c.mayLoadHarmlessly && WEXITSTATUS(status) == 4) {
            EXPECT_EQ(fileText(out), "");
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string said = fileText(out);
        const std::string expected = "Could not load " + path + c.line;
        if (std::string(c.line).back() == '(') {
            // Memory the loader wrote past ends the child by a fault or by the
            // allocator's abort, whichever meets it first.
            EXPECT_EQ(said.rfind(expected, 0), 0u) << said;
            EXPECT_EQ(said.substr(said.size() - 2), ")\n") << said;
        } else {
            EXPECT_EQ(said, expected + "\n");
        }
        EXPECT_EQ(fileText(dir / "err.txt"), "") << "the loader's last words reach no one";
    }
}

// Past the check, a loader that crashes costs that picture only: fed straight to the
// loading child, the LBM whose colour map overruns the loader's stack ends the child,
// and the game hears why.
TEST(BitmapLoad, ALoaderCrashingEndsOnlyItsChild) {
    TempFolder dir;
    const std::string path = dir / "smash.lbm";
    ASSERT_TRUE(writeFile(path, lbmWithLongColourMap()));
    const std::string out = dir / "out.txt";
    const int status = runChild(dir / "err.txt", [&] {
        alarm(10);
        std::string why;
        BITMAP* bmp = loadPictureApart(path.c_str(), &why);
        if (bmp) destroy_bitmap(bmp);
        return writeFile(out, why) && !bmp ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fileText(out), "the library's loader crashed on it (Aborted)");
    EXPECT_EQ(fileText(dir / "err.txt"), "");
}

namespace {

// A process spinning on every core of the machine while this lives (each ends by
// itself after a minute, should the test die first).
class BusyCores {
public:
    BusyCores() {
        const long cores = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
        for (long i = 0; i < cores; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                alarm(60);
                for (volatile unsigned long turns = 0;; turns = turns + 1) {
                }
            }
            if (pid > 0) spinners.push_back(pid);
        }
    }
    ~BusyCores() {
        for (const pid_t pid : spinners) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::vector<pid_t> spinners;
};

}  // namespace

// What bounds a load is the picture's own work, not how busy the machine is: the
// largest picture the checks let through still loads with every core taken.
TEST(BitmapLoad, TheLargestValidPictureLoadsWithEveryCoreBusy) {
    TempFolder dir;
    const std::string path = dir / "large.png";
    const std::string bytes = largePng();
    ASSERT_TRUE(writeFile(path, bytes));
    ASSERT_EQ(faultOf("large.png", bytes, bytes.size()), "");
    const BusyCores busy;
    std::string why;
    BITMAP* bmp = loadPictureApart(path.c_str(), &why);
    ASSERT_NE(bmp, nullptr) << why;
    EXPECT_EQ(bmp->w, 4096);
    EXPECT_EQ(bmp->h, 4096);
    destroy_bitmap(bmp);
}

// A loader busy for seconds on a picture's own work is stopped by its processor time,
// long before the wall-clock bound that only a stopped child meets.
TEST(BitmapLoad, ALoaderBusyForSecondsIsStoppedByItsProcessorTime) {
    TempFolder dir;
    const std::string path = dir / "noplanes.lbm";
    ASSERT_TRUE(writeFile(path, lbmWithNoPlanes()));
    std::string why;
    BITMAP* bmp = loadPictureApart(path.c_str(), &why);
    EXPECT_EQ(bmp, nullptr);
    if (bmp) destroy_bitmap(bmp);
    EXPECT_EQ(why, "took more than 1 s of processor time to load");
}
