/*
 * Checks Bitmap against Allegro's own drawing: each test makes surfaces, draws through the class
 * and reads the pixels back with getpixel. The tests cover colour packing, the ways to construct a
 * surface (new, fitted, loaded, copied, wrapped, window on a parent), masked and blended drawing,
 * shapes and text. samePixels compares two whole pictures, and countPixels shows that a colour
 * covers exactly the expected area. Tests of failing constructors capture the output, since the
 * message is part of what they check.
 */
#include "draw/bitmap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Every pixel of a equals the same pixel of b, and the sizes match.
::testing::AssertionResult samePixels(BITMAP* a, BITMAP* b) {
    // The sizes come first because the loops below take their bounds from a alone.
    if (a->w != b->w || a->h != b->h)
        return ::testing::AssertionFailure()
               << "size " << a->w << "x" << a->h << " vs " << b->w << "x" << b->h;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): " << getpixel(a, x, y) << " vs "
                       << getpixel(b, x, y);
    return ::testing::AssertionSuccess();
}

// A count equal to width times height proves that every pixel has the colour, without a loop in
// the test.
int countPixels(BITMAP* bmp, int color) {
    int n = 0;
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x) n += getpixel(bmp, x, y) == color;
    return n;
}

// A small picture in which every pixel differs from its neighbours.
void paintGradient(Bitmap& b) {
    // Steps of 30 in red and 50 in green outlast the bits dropped in 565, so neighbours stay
    // distinct. The channels fit a byte up to 9 by 6 pixels, where red ends at 240 and green at
    // 250.
    for (int y = 0; y < b.getHeight(); ++y)
        for (int x = 0; x < b.getWidth(); ++x)
            putpixel(b.getBitmap(), x, y, Bitmap::makeColor(x * 30, y * 50, 100 + x + y));
}

// Of this process alone: the plain and the sanitizer runs of a test may overlap.
std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + std::to_string(getpid()) + "_" + name;
}

}  // namespace

// One colour as 8-bit channels, with the 16-bit value it must pack into.
struct ColorCase {
    const char* name;
    int r, g, b;
    int expected;
};

TEST(BitmapMakeColor, PacksChannelsInto565) {
    // Red keeps its top 5 bits, green 6 and blue 5. For dark blue, 16 >> 3 = 2 gives 0x1000, 16 >>
    // 2 = 4 gives 0x80 and 64 >> 3 = 8 gives 0x08, together 0x1088.
    const ColorCase cases[] = {
        {"magenta mask", 255, 0, 255, 0xF81F},
        {"yellow", 255, 255, 0, 0xFFE0},
        {"dark purple", 128, 0, 64, 0x8008},
        {"dark blue", 16, 16, 64, 0x1088},
        {"black", 0, 0, 0, 0x0000},
        {"white", 255, 255, 255, 0xFFFF},
        {"low bits dropped", 7, 3, 7, 0x0000},
    };
    for (const ColorCase& c : cases)
        EXPECT_EQ(Bitmap::makeColor(c.r, c.g, c.b), c.expected) << c.name;
    EXPECT_EQ(Bitmap::makeColor(255, 0, 255), Bitmap::kMaskColor);
}

TEST(Bitmap, NewSurfaceIsBlackAndOwned) {
    Bitmap b(13, 7);
    ASSERT_NE(b.getBitmap(), nullptr);
    EXPECT_EQ(b.getWidth(), 13);
    EXPECT_EQ(b.getHeight(), 7);
    EXPECT_FALSE(b.getError());
    // All 91 pixels must be black, so a new surface may not show whatever its memory held before.
    EXPECT_EQ(countPixels(b.getBitmap(), 0), 13 * 7);
}

// A source size and the size it must have after fitting into 600 by 400.
struct FitCase {
    const char* name;
    int sourceW, sourceH;
    int expectedW, expectedH;
};

TEST(BitmapFittedCopy, ShrinksToTheBoundsKeepingProportions) {
    // The tighter side sets the scale and the other is rounded down: 1920 wide shrinks to 600, and
    // 1080 * 600 / 1920 = 337.5 becomes 337. A picture that already fits is not enlarged, so 500
    // by 300 stays as it is.
    const FitCase cases[] = {
        {"twice the bounds", 1200, 800, 600, 400},
        {"four by three", 800, 600, 533, 400},
        {"five by four", 1280, 1024, 500, 400},
        {"wide screen", 1920, 1080, 600, 337},
        {"one row too high", 700, 401, 600, 343},
        {"exactly the bounds", 600, 400, 600, 400},
        {"smaller both ways", 500, 300, 500, 300},
        {"too high only", 300, 800, 150, 400},
        {"wider but lower", 601, 10, 600, 9},
    };
    const int color = Bitmap::makeColor(200, 100, 40);
    for (const FitCase& c : cases) {
        Bitmap source(c.sourceW, c.sourceH);
        source.fill(color);
        Bitmap fitted(source, 600, 400);
        EXPECT_EQ(fitted.getWidth(), c.expectedW) << c.name;
        EXPECT_EQ(fitted.getHeight(), c.expectedH) << c.name;
        EXPECT_FALSE(fitted.getError()) << c.name;
        ASSERT_NE(fitted.getBitmap(), nullptr) << c.name;
        EXPECT_NE(fitted.getBitmap(), source.getBitmap()) << c.name;
        // The source has a single colour, so a full count shows that the scaled picture reaches
        // every edge and leaves no black strip.
        EXPECT_EQ(countPixels(fitted.getBitmap(), color), c.expectedW * c.expectedH) << c.name;
    }
}

TEST(BitmapFittedCopy, UnscaledCopyKeepsEveryPixel) {
    Bitmap source(9, 6);
    paintGradient(source);
    // The bounds equal the source size, so nothing may be resampled or shifted.
    Bitmap fitted(source, 9, 6);
    EXPECT_TRUE(samePixels(fitted.getBitmap(), source.getBitmap()));
}

TEST(BitmapFittedCopy, ShrinkingSamplesTheWholeSource) {
    // Left half red, right half green: halving keeps the split in the middle.
    Bitmap source(8, 2);
    const int red = Bitmap::makeColor(255, 0, 0);
    const int green = Bitmap::makeColor(0, 255, 0);
    source.rectangleFill(0, 0, 3, 1, red);
    source.rectangleFill(4, 0, 7, 1, green);
    // The width decides: 8 to 4 halves the picture, so its 2 rows become 1 although 4 would be
    // allowed.
    Bitmap fitted(source, 4, 4);
    ASSERT_EQ(fitted.getWidth(), 4);
    ASSERT_EQ(fitted.getHeight(), 1);
    // A copy that merely cut the source at 4 columns would be red throughout.
    const int expected[] = {red, red, green, green};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(getpixel(fitted.getBitmap(), x, 0), expected[x]) << x;
}

TEST(BitmapFittedCopy, SliverThatShrinksToNoRowsFails) {
    Bitmap source(5000, 3);
    // Without a desktop the library's message box becomes a line of text.
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The width asks for a scale of 600 / 5000, which leaves 3 * 600 / 5000 = 0.36 rows, rounded
    // down to none.
    Bitmap fitted(source, 600, 400);
    // Both streams are joined, so the test holds whichever one the library writes to, and still
    // allows only this one line.
    const std::string shown =
        ::testing::internal::GetCapturedStderr() + ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(shown, "Could not create bitmap\n");
    EXPECT_EQ(fitted.getBitmap(), nullptr);
    EXPECT_TRUE(fitted.getError());
    // The width must be readable although there is no bitmap behind it.
    EXPECT_EQ(fitted.getWidth(), 0);
    // Such a surface is still safe to copy and to destroy.
    Bitmap copy(fitted);
    EXPECT_EQ(copy.getBitmap(), nullptr);
    EXPECT_TRUE(copy.getError());
}

TEST(BitmapLoad, MissingFileGivesBlackStandInAndOneLine) {
    ::testing::internal::CaptureStdout();
    Bitmap b("no/such/picture.png");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Could not load no/such/picture.png\n");
    EXPECT_TRUE(b.getError());
    ASSERT_NE(b.getBitmap(), nullptr);
    EXPECT_EQ(b.getWidth(), 100);
    EXPECT_EQ(b.getHeight(), 100);
    EXPECT_EQ(countPixels(b.getBitmap(), 0), 100 * 100);
}

// A picture type, chosen by the file extension.
struct FormatCase {
    const char* name;
    const char* extension;
};

TEST(BitmapLoad, ReadsEveryPictureTypeSilently) {
    const FormatCase cases[] = {
        {"windows bitmap", ".bmp"},
        {"pcx", ".pcx"},
        {"targa", ".tga"},
        {"png", ".png"},
    };
    Bitmap original(7, 5);
    paintGradient(original);
    // Saved from 24 bits: the targa writer would keep only 5 bits of green from 16.
    std::unique_ptr<BITMAP, void (*)(BITMAP*)> truecolor(create_bitmap_ex(24, 7, 5),
                                                          destroy_bitmap);
    // blit converts from 16 to 24 bits here. The widened channels keep their top bits, so packing
    // them again on loading gives the original colours.
    blit(original.getBitmap(), truecolor.get(), 0, 0, 0, 0, 7, 5);
    for (const FormatCase& c : cases) {
        const std::string path = tempPath(std::string("bitmap_load") + c.extension);
        // save_bitmap picks the writer by extension, so a type without a registered writer stops
        // the test here.
        ASSERT_EQ(save_bitmap(path.c_str(), truecolor.get(), nullptr), 0) << c.name;
        ::testing::internal::CaptureStdout();
        Bitmap loaded(path.c_str());
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.name;
        EXPECT_FALSE(loaded.getError()) << c.name;
        EXPECT_TRUE(samePixels(loaded.getBitmap(), original.getBitmap())) << c.name;
        std::remove(path.c_str());
    }
}

TEST(BitmapCopy, KeepsErrorAndPixels) {
    ::testing::internal::CaptureStdout();
    Bitmap failed("missing.bmp");
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(failed.getError());
    failed.circlefill(50, 50, 20, Bitmap::makeColor(255, 255, 0));
    // A mask-coloured pixel shows that copying is opaque: a masked draw would skip it and leave
    // black.
    putpixel(failed.getBitmap(), 99, 0, Bitmap::kMaskColor);

    Bitmap copy(failed);
    EXPECT_TRUE(copy.getError()) << "a level made from the copy must see the failure";
    EXPECT_NE(copy.getBitmap(), failed.getBitmap());
    EXPECT_TRUE(samePixels(copy.getBitmap(), failed.getBitmap()));

    // Deep: drawing on the copy leaves the source alone.
    copy.fill(0);
    EXPECT_EQ(getpixel(failed.getBitmap(), 99, 0), Bitmap::kMaskColor);
}

TEST(BitmapWrapper, LeavesTheWrappedBitmapAlive) {
    BITMAP* raw = create_bitmap(4, 4);
    ASSERT_NE(raw, nullptr);
    const int color = Bitmap::makeColor(0, 128, 255);
    {
        // The wrapper lives only in this block, so its destructor has run before raw is read again
        // below.
        Bitmap wrapper(raw);
        EXPECT_EQ(wrapper.getBitmap(), raw);
        EXPECT_FALSE(wrapper.getError());
        wrapper.fill(color);
    }
    // Under the sanitizers a freed bitmap would be reported here or on the destroy.
    EXPECT_EQ(getpixel(raw, 3, 3), color);
    // The wrapper never owned raw, so the test has to free it.
    destroy_bitmap(raw);
}

TEST(BitmapSubSurface, SharesPixelsWithItsParentWindowOnly) {
    Bitmap parent(20, 15);
    const int red = Bitmap::makeColor(255, 0, 0);
    {
        // The window is destroyed at the end of the block, and its red must remain in the parent
        // afterwards.
        Bitmap window(parent, 5, 6, 4, 3);
        EXPECT_EQ(window.getWidth(), 4);
        EXPECT_EQ(window.getHeight(), 3);
        EXPECT_FALSE(window.getError());
        window.fill(red);
    }
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) {
            // The window starts at 5, 6 and is 4 by 3, so it covers columns 5 to 8 and rows 6 to
            // 8.
            const bool inside = x >= 5 && x < 9 && y >= 6 && y < 9;
            EXPECT_EQ(getpixel(parent.getBitmap(), x, y), inside ? red : 0) << x << ", " << y;
        }

    // And the other way round: the window sees the parent's drawing.
    Bitmap window(parent, 5, 6, 4, 3);
    // The area is still red from the first window, so the count below reaches 12 only if this fill
    // shows through the new one.
    parent.fill(0);
    EXPECT_EQ(countPixels(window.getBitmap(), 0), 4 * 3);
}

TEST(BitmapSubSurface, IsCutAtTheParentsRightAndBottomEdges) {
    Bitmap parent(20, 15);
    // From column 18 of 20 only 2 columns remain, and from row 10 of 15 only 5 rows, whatever size
    // is asked for.
    Bitmap window(parent, 18, 10, 5, 50);
    EXPECT_EQ(window.getWidth(), 2);
    EXPECT_EQ(window.getHeight(), 5);
}

// A window that does not start within its parent or has no area.
struct BadWindowCase {
    const char* name;
    int x, y, w, h;
};

TEST(BitmapSubSurface, BadWindowGivesSmallBlackSurfaceAndOneLine) {
    // Columns run from 0 to 19 and rows from 0 to 14, so 20 and 15 are the first positions
    // outside. A negative start is refused, not cut as an overhang on the right or bottom is.
    const BadWindowCase cases[] = {
        {"left of the parent", -1, 0, 4, 4},
        {"above the parent", 0, -3, 4, 4},
        {"right of the parent", 20, 0, 4, 4},
        {"below the parent", 0, 15, 4, 4},
        {"no width", 2, 2, 0, 4},
        {"negative height", 2, 2, 4, -1},
    };
    Bitmap parent(20, 15);
    parent.fill(Bitmap::makeColor(0, 0, 255));
    for (const BadWindowCase& c : cases) {
        ::testing::internal::CaptureStdout();
        Bitmap window(parent, c.x, c.y, c.w, c.h);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Could not create sub-bitmap\n")
            << c.name;
        // As with a missing file, the error flag is set while a drawable surface, here 10 by 10,
        // is still provided.
        EXPECT_TRUE(window.getError()) << c.name;
        EXPECT_EQ(window.getWidth(), 10) << c.name;
        EXPECT_EQ(window.getHeight(), 10) << c.name;
        EXPECT_EQ(countPixels(window.getBitmap(), 0), 100) << c.name;
        // The stand-in has pixels of its own.
        window.fill(Bitmap::makeColor(255, 255, 255));
        EXPECT_EQ(countPixels(parent.getBitmap(), Bitmap::makeColor(0, 0, 255)), 20 * 15)
            << c.name;
    }
}

enum class PutOp { Draw, DrawTrans, Blit };

// A way of putting one surface on another, and whether it leaves out mask-coloured pixels.
struct PutCase {
    const char* name;
    PutOp op;
    bool maskSkipped;
};

TEST(BitmapPut, MaskedDrawingSkipsTheMaskColour) {
    const PutCase cases[] = {
        {"draw", PutOp::Draw, true},
        {"drawTrans", PutOp::DrawTrans, true},
        {"Blit", PutOp::Blit, false},
    };
    const int blue = Bitmap::makeColor(0, 0, 255);
    const int yellow = Bitmap::makeColor(255, 255, 0);
    // Full opacity, so a drawn pixel shows the source colour unmixed.
    set_trans_blender(0, 0, 0, 255);
    for (const PutCase& c : cases) {
        Bitmap sprite(2, 2);
        sprite.fill(Bitmap::kMaskColor);
        // The only pixel not in the mask colour. With the sprite put at 3, 2 it lands at 3 + 1, 2
        // + 1 = 4, 3.
        putpixel(sprite.getBitmap(), 1, 1, yellow);
        Bitmap target(6, 6);
        target.fill(blue);
        switch (c.op) {
            case PutOp::Draw: sprite.draw(3, 2, &target); break;
            case PutOp::DrawTrans: sprite.drawTrans(3, 2, &target); break;
            case PutOp::Blit: sprite.Blit(3, 2, &target); break;
        }
        // What the sprite's three mask pixels must leave behind: the untouched blue, or the mask
        // colour itself when it is copied like any other.
        const int under = c.maskSkipped ? blue : Bitmap::kMaskColor;
        EXPECT_EQ(getpixel(target.getBitmap(), 4, 3), yellow) << c.name;
        EXPECT_EQ(getpixel(target.getBitmap(), 3, 2), under) << c.name;
        EXPECT_EQ(getpixel(target.getBitmap(), 4, 2), under) << c.name;
        EXPECT_EQ(getpixel(target.getBitmap(), 3, 3), under) << c.name;
        // Of 36 blue pixels a masked put replaces 1 and leaves 35, while Blit replaces all 4 and
        // leaves 32. The total also catches drawing outside the sprite's area.
        EXPECT_EQ(countPixels(target.getBitmap(), blue), 36 - (c.maskSkipped ? 1 : 4)) << c.name;
    }
}

TEST(BitmapPut, DrawTransMixesWithTheBlender) {
    Bitmap sprite(1, 1);
    // 248 is 31 * 8, the full 5-bit value, so no low bits are lost before mixing.
    sprite.fill(Bitmap::makeColor(248, 0, 0));
    Bitmap target(1, 1);
    target.fill(Bitmap::makeColor(0, 0, 248));
    set_trans_blender(0, 0, 0, 127);
    sprite.drawTrans(0, 0, &target);
    const int mixed = getpixel(target.getBitmap(), 0, 0);
    // About half of each: 31 parts of 31 red and blue become about 15 each.
    EXPECT_NEAR(getr16(mixed) / 8, 15, 1);
    EXPECT_NEAR(getb16(mixed) / 8, 15, 1);
}

// A pixel position, and whether the shape must have painted it.
struct ShapeCase {
    const char* name;
    int x, y;
    bool painted;
};

TEST(BitmapShapes, RectanglesIncludeBothCorners) {
    const int white = Bitmap::makeColor(255, 255, 255);
    Bitmap outline(10, 10);
    outline.rectangle(2, 3, 6, 8, white);
    Bitmap filled(10, 10);
    filled.rectangleFill(2, 3, 6, 8, white);
    const ShapeCase outlineCases[] = {
        {"first corner", 2, 3, true},   {"second corner", 6, 8, true},
        {"top edge", 4, 3, true},       {"inside", 4, 5, false},
        {"past the corner", 7, 8, false}, {"below the corner", 6, 9, false},
    };
    for (const ShapeCase& c : outlineCases)
        EXPECT_EQ(getpixel(outline.getBitmap(), c.x, c.y) == white, c.painted) << c.name;
    // Both corners belong to the shape: columns 2 to 6 are 5 and rows 3 to 8 are 6, so 30 pixels
    // are filled.
    EXPECT_EQ(countPixels(filled.getBitmap(), white), 5 * 6);
    EXPECT_EQ(getpixel(filled.getBitmap(), 4, 5), white);
}

TEST(BitmapShapes, CircleFillIsCentredDisc) {
    const int white = Bitmap::makeColor(255, 255, 255);
    Bitmap b(21, 21);
    b.circlefill(10, 10, 5, white);
    // Radius 5 around 10 reaches 15 but not 16. The point 15, 15 lies about 7.1 from the centre,
    // so a filled square would fail here.
    const ShapeCase cases[] = {
        {"centre", 10, 10, true},   {"right end", 15, 10, true}, {"left end", 5, 10, true},
        {"past the right", 16, 10, false}, {"corner of the square", 15, 15, false},
    };
    for (const ShapeCase& c : cases)
        EXPECT_EQ(getpixel(b.getBitmap(), c.x, c.y) == white, c.painted) << c.name;
}

TEST(BitmapPrintf, FormatsLikePrintf) {
    const int white = Bitmap::makeColor(255, 255, 255);
    Bitmap formatted(200, 8);
    formatted.printf(0, 0, white, font, "Level %d: %s", 3, "go");
    Bitmap plain(200, 8);
    // A background of -1 makes textout_ex draw the letters alone, the same way printf is expected
    // to.
    textout_ex(plain.getBitmap(), font, "Level 3: go", 0, 0, white, -1);
    // Two blank pictures would also be equal, so some text must really have been drawn.
    EXPECT_GT(countPixels(plain.getBitmap(), white), 0);
    EXPECT_TRUE(samePixels(formatted.getBitmap(), plain.getBitmap()));
}

TEST(BitmapPrintf, PaintsNoBackground) {
    const int blue = Bitmap::makeColor(0, 0, 255);
    Bitmap b(8, 8);
    b.fill(blue);
    b.printf(0, 0, Bitmap::makeColor(255, 255, 255), font, "%s", ".");
    // A dot covers few pixels. An opaque background would also paint the rest of the character's
    // cell and leave little blue.
    EXPECT_GT(countPixels(b.getBitmap(), blue), 8 * 8 / 2);
}

TEST(BitmapPrintf, CutsTextAt511Bytes) {
    std::string text;
    // Changing letters make a shifted or missing character visible. The first one cut, at index
    // 511, is 511 % 26 = 17, an R and not a blank.
    for (int i = 0; i < 600; ++i) text += static_cast<char>('A' + i % 26);
    const int white = Bitmap::makeColor(255, 255, 255);
    const int charPx = text_length(font, "A");
    // Wide enough for all 600 characters, so that the text is cut by printf and not by the edge of
    // the surface.
    Bitmap cut(600 * charPx, text_height(font));
    cut.printf(0, 0, white, font, "%s", text.c_str());
    Bitmap prefix(600 * charPx, text_height(font));
    textout_ex(prefix.getBitmap(), font, text.substr(0, 511).c_str(), 0, 0, white, -1);
    EXPECT_TRUE(samePixels(cut.getBitmap(), prefix.getBitmap()));

    // The comparison would notice a 512th character.
    Bitmap whole(600 * charPx, text_height(font));
    textout_ex(whole.getBitmap(), font, text.c_str(), 0, 0, white, -1);
    EXPECT_FALSE(samePixels(cut.getBitmap(), whole.getBitmap()));
}
