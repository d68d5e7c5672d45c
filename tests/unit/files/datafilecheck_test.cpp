// The font datafile is checked whole before the library's loader sees it: damaged or
// crafted files are refused with one line and the built-in font serves.
#include "files/datafilecheck.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/plainfile.h"
#include "scores/file_helpers.h"
#include "draw/font.h"

namespace {

// Big-endian pieces of a datafile, spelt out so each test can lie in one field.
std::string be32(std::uint32_t v) {
    std::string s;
    // Highest byte first, so 4 becomes 00 00 00 04.
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    return s;
}
// Keeps the lower two of the four bytes, so values must stay below 65536.
std::string be16(std::uint32_t v) { return be32(v).substr(2); }

// Eight bytes long, which puts the object count at byte 8; the tests that overwrite a field count
// from there.
const std::string kHeader = std::string("slh.") + "ALL.";

// One range of 1-bit glyphs, each w by h with every pixel set.
std::string monoRange(std::uint32_t first, std::uint32_t last, std::uint32_t w, std::uint32_t h) {
    // A range is its depth byte, its first and last character, both included, and then the glyphs.
    std::string s = std::string(1, '\1') + be32(first) + be32(last);
    // The loop would not end for a last character of 0xFFFFFFFF, so the test for such a range
    // spells its bytes out instead. Rows are padded to whole bytes: a 9 by 15 glyph takes 2 * 15 =
    // 30 bytes, plus 4 for its size.
    for (std::uint32_t c = first; c <= last; ++c)
        s += be16(w) + be16(h) + std::string(((w + 7) / 8) * h, '\xFF');
    return s;
}

std::string fontBody(const std::vector<std::string>& ranges) {
    // The leading 0 announces a list of ranges. The test for the old fixed-size format puts 8
    // there.
    std::string s = be16(0) + be16(static_cast<std::uint32_t>(ranges.size()));
    for (const std::string& r : ranges) s += r;
    return s;
}

// Builds one object: a property of 16 bytes, four letters of type, the two sizes and the body.
// Counted from the object's start, the property's length is at 8, the type at 16 and the sizes at
// 20. Equal sizes mean the body is not compressed.
std::string object(const char* type, const std::string& body) {
    return std::string("prop") + "NAME" + be32(4) + "NAME" + type + be32(body.size()) +
           be32(body.size()) + body;
}

std::string datafile(const std::vector<std::string>& objects) {
    std::string s = kHeader + be32(static_cast<std::uint32_t>(objects.size()));
    for (const std::string& o : objects) s += o;
    return s;
}

// An empty answer means the file is accepted.
std::string faultOf(const std::string& bytes) {
    return datafileFault(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string realDatafile() { return fileText(std::string(GAME_DATA_ROOT) + "/pics/fonts.dat"); }

}  // namespace

TEST(DatafileCheck, TheGeneratedFontFileAndSoundCraftedOnesPass) {
    ASSERT_GT(realDatafile().size(), 1000u) << "the game data is made before the tests";
    EXPECT_EQ(faultOf(realDatafile()), "");
    EXPECT_EQ(faultOf(datafile({})), "") << "no objects at all: the game falls back later";
    EXPECT_EQ(faultOf(datafile({object("DATA", "x"), object("FONT", fontBody({monoRange(
                                                                     32, 126, 9, 15)}))})),
              "");
    // The second range runs from 160 to 0x10FFFE. Its 1,113,951 glyphs have no pixels but still
    // take 4 bytes each for their size, so a very long range alone must not be refused.
    EXPECT_EQ(faultOf(datafile({object("FONT", fontBody({monoRange(32, 32, 0, 0),
                                                          monoRange(160, 0x10FFFF - 1, 0, 0)}))})),
              "")
        << "zero-sized glyphs up to the last code point";
}

TEST(DatafileCheck, TellsTheObjectsTypesInOrder) {
    const std::string bytes = datafile({object("DATA", "x"), object("FONT", fontBody({monoRange(
                                                                          32, 126, 9, 15)})),
                                        object("DATA", "")});
    std::vector<std::uint32_t> types;
    ASSERT_EQ(datafileFault(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &types),
              "");
    // One entry for each object in file order, the one with an empty body included, because the
    // font is later looked up by its position.
    EXPECT_EQ(types, (std::vector<std::uint32_t>{DAT_DATA, DAT_FONT, DAT_DATA}));
}

// Every length from nothing to one byte short of the whole file, in steps that hit
// the header, each object's header and the middle and end of the glyphs.
TEST(DatafileCheck, EveryTruncationOfTheRealFileIsRefused) {
    const std::string whole = realDatafile();
    std::vector<size_t> lengths;
    // The first and last 64 lengths are tried byte by byte. In between a step of 997 keeps the
    // number of checks small.
    for (size_t n = 0; n < 64; ++n) lengths.push_back(n);
    for (size_t n = 64; n < whole.size(); n += 997) lengths.push_back(n);
    for (size_t n = whole.size() - 64; n < whole.size(); ++n) lengths.push_back(n);
    for (size_t n : lengths) EXPECT_NE(faultOf(whole.substr(0, n)), "") << n << " bytes";
}

TEST(DatafileCheck, LyingOrForeignStructuresAreRefused) {
    const std::string font = fontBody({monoRange(32, 40, 9, 15)});
    std::string hugeCount = datafile({object("FONT", font)});
    // The count is the four bytes behind the header.
    hugeCount.replace(8, 4, be32(0xFFFFFFFF));
    std::string lyingSize = datafile({object("FONT", font)});
    // Byte 8 + 4 + 16 + 4 = 32 is where the two sizes start. Both are raised alike, since
    // differing sizes would be reported as a compressed object instead.
    lyingSize.replace(kHeader.size() + 4 + 16 + 4, 8, be32(0x7FFFFFFF) + be32(0x7FFFFFFF));
    std::string packedObject = datafile({object("DATA", "abcd")});
    // Changes the first size to 3 and leaves the second at 4, which is what marks a compressed
    // object.
    packedObject.replace(kHeader.size() + 4 + 16 + 4, 4, be32(3));
    std::string lyingProperty = datafile({object("DATA", "abcd")});
    // The property's length is at byte 20 and its text starts at 24. Added in 32 bits, 24 +
    // 0xFFFFFFF0 would wrap round to 8 and seem to lie inside the file, so the bounds check has to
    // hold without such a sum.
    lyingProperty.replace(kHeader.size() + 4 + 8, 4, be32(0xFFFFFFF0));
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;
    };
    // The exact words are compared, so each file must be wrong in just the one way its row names.
    // The 60000 by 2 glyph brings all its 7500 * 2 bytes, which leaves its size as the fault. The
    // font cut to 40 bytes ends inside its first glyph, which would need 4 + 9 + 34 = 47, while
    // the object around it records 40 and is itself whole.
    const Case cases[] = {
        {"text", "this is no datafile", "not a datafile"},
        {"compressed file", std::string("slh!") + "ALL." + be32(0), "compressed, which the game does not read"},
        {"object count 0xFFFFFFFF", hugeCount, "claims more objects than it holds"},
        {"count one more than there is", datafile({object("DATA", "a")}).replace(8, 4, be32(2)),
         "cut short"},
        {"object larger than the file", lyingSize, "cut short"},
        {"compressed object", packedObject, "holds a compressed object"},
        {"property longer than the file", lyingProperty, "cut short"},
        {"bitmap object", datafile({object("BMP ", std::string(16, '\0'))}),
         "holds an object that is neither a font nor data"},
        {"nested datafile", datafile({object("FILE", be32(0))}),
         "holds an object that is neither a font nor data"},
        {"backwards range", datafile({object("FONT", fontBody({std::string(1, '\1') + be32(90) +
                                                                be32(65)}))}),
         "a font object's character ranges are out of order"},
        {"overlapping ranges",
         datafile({object("FONT", fontBody({monoRange(32, 40, 1, 1), monoRange(40, 41, 1, 1)}))}),
         "a font object's character ranges are out of order"},
        {"range past the last code point",
         datafile({object("FONT", fontBody({std::string(1, '\1') + be32(0xFFFFFFFE) +
                                            be32(0xFFFFFFFF)}))}),
         "a font object's character ranges are out of order"},
        {"huge glyph", datafile({object("FONT", fontBody({monoRange(65, 65, 60000, 2)}))}),
         "a font object has a huge glyph"},
        {"glyph longer than the object",
         datafile({object("FONT", fontBody({monoRange(65, 66, 9, 15)}).substr(0, 40))}),
         "a font object is cut short"},
        {"bytes behind the glyphs", datafile({object("FONT", font + "extra")}),
         "a font object is longer than its glyphs"},
        {"no ranges", datafile({object("FONT", fontBody({}))}), "a font object has no characters"},
        {"old fixed-size font", datafile({object("FONT", be16(8) + std::string(2048, '\0'))}),
         "a font object is in an old format"},
        {"coloured glyphs",
         datafile({object("FONT", fontBody({std::string(1, '\x08') + be32(65) + be32(65) +
                                            be16(1) + be16(1) + "x"}))}),
         "a font object has coloured glyphs"},
    };
    for (const Case& c : cases) EXPECT_EQ(faultOf(c.bytes), c.fault) << c.name;
}

// Each case runs in a child under an alarm, so a loader that blocks fails the test
// instead of stalling it.
TEST(LoadFontDatafile, OnlyASoundPlainFileReachesTheLoader) {
    struct Case {
        const char* name;
        // Puts at the given path whatever the loader is to meet there; it may also put nothing.
        std::function<void(const std::string&)> make;
        bool loads;
        const char* reason;  // after "<path>: ", or null for no line at all
        bool asNobody;
    };
    const std::string real = realDatafile();
    const Case cases[] = {
        {"the generated file", [&](const std::string& p) { writeFile(p, real); }, true, nullptr,
         false},
        {"a link to it",
         [&](const std::string& p) {
             writeFile(p + ".real", real);
             // A failed ASSERT leaves just this function, not the test, which then goes on to run
             // the child.
             ASSERT_EQ(symlink((p + ".real").c_str(), p.c_str()), 0);
         },
         true, nullptr, false},
        {"missing", [](const std::string&) {}, false, nullptr, false},
        {"named pipe", [](const std::string& p) { mkfifo(p.c_str(), 0644); }, false,
         "not a plain file", false},
        {"folder", [](const std::string& p) { mkdir(p.c_str(), 0755); }, false,
         "not a plain file", false},
        {"dangling link", [](const std::string& p) { ASSERT_EQ(symlink("nowhere", p.c_str()), 0); }, false,
         nullptr, false},
        {"cut in half", [&](const std::string& p) { writeFile(p, real.substr(0, real.size() / 2)); },
         false, "cut short", false},
        {"empty", [](const std::string& p) { writeFile(p, ""); }, false, "too short", false},
        {"unreadable",
         [&](const std::string& p) {
             writeFile(p, real);
             // Mode 0 does not stop root from reading, which is why this row also asks for the
             // child to drop its privileges.
             chmod(p.c_str(), 0);
         },
         false, "Permission denied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        // The child without privileges must be able to pass through the folder, so that the
        // refusal comes from the file's own mode.
        chmod(dir.path().c_str(), 0755);
        const std::string path = dir / "fonts.dat";
        const std::string err = dir / "err.txt";
        c.make(path);
        // The function runs in the child and its result becomes the exit status: 0 for a font, 1
        // for none, 77 when the privileges could not be dropped. What the child prints as errors
        // ends up in err.
        const int status = runChild(err, [&] {
            // Opening a named pipe for reading waits for a writer that never comes. The alarm then
            // ends the child by a signal, WIFEXITED is false and the assertion below fails.
            alarm(10);
            if (c.asNobody && !dropPrivileges()) return 77;
            const FontFile file(path);
            return file.font() ? 0 : 1;
        });
        // Looked at first, since 77 says nothing about the loader and would otherwise read as a
        // font that failed to load.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
            ADD_FAILURE() << "cannot drop privileges";
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), c.loads ? 0 : 1);
        // The whole output is compared, so a second line fails as well, and a file that loads or
        // is missing must leave no output at all.
        EXPECT_EQ(fileText(err), c.reason ? "enclose: " + path + ": " + c.reason +
                                                "; using the built-in font\n"
                                          : "");
    }
}
