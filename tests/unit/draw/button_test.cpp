/*
 * Draws a button onto an off-screen bitmap and tells from the pixels alone which look, if any, an
 * Update left there. The target is painted blue, Update runs, and the whole picture is compared
 * with three reference pictures, so a stray pixel fails a test just as a wrong colour does.
 * Selected answers whether a point hits the button and also changes the look that the next Update
 * draws, so the order of Selected and Update calls matters throughout.
 */
#include "draw/button.h"

#include <gtest/gtest.h>

#include "draw/bitmap.h"

namespace {

constexpr int kX = 20;
constexpr int kY = 30;
constexpr int kTargetW = 160;
constexpr int kTargetH = 60;

// What one Update left on a target that was reset beforehand.
enum class Drawn { Nothing, Normal, Yellow, Other };

const char* drawnName(Drawn d) {
    switch (d) {
        case Drawn::Nothing:
            return "nothing";
        case Drawn::Normal:
            return "normal";
        case Drawn::Yellow:
            return "yellow";
        case Drawn::Other:
            return "other";
    }
    return "?";
}

int background() { return Bitmap::makeColor(0, 0, 255); }

// The size is taken from a alone, so both bitmaps must be equally large. Here they all measure
// kTargetW by kTargetH.
bool samePixels(const Bitmap& a, const Bitmap& b) {
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (getpixel(a.getBitmap(), x, y) != getpixel(b.getBitmap(), x, y)) return false;
    return true;
}

// The text as the caption must show it: glyphs only, 5 pixels right of and 2 below
// the button's corner, nothing else touched.
void renderExpected(Bitmap& ref, const char* text, int color) {
    ref.fill(background());
    // Background -1 leaves the pixels between the strokes as they are. The text is taken literally
    // here, so "%s %d" has to appear on the button unexpanded.
    textout_ex(ref.getBitmap(), font, text, kX + 5, kY + 2, color, -1);
}

class Screen {
public:
    explicit Screen(const char* text)
        : target(kTargetW, kTargetH),
          blank(kTargetW, kTargetH),
          normal(kTargetW, kTargetH),
          yellow(kTargetW, kTargetH) {
        blank.fill(background());
        renderExpected(normal, text, Bitmap::makeColor(128, 0, 64));
        renderExpected(yellow, text, Bitmap::makeColor(255, 255, 0));
        reset();
    }
    void reset() { target.fill(background()); }
    Drawn drawnBy(Button& b) {
        // Without this a caption left by an earlier Update would be taken for a new drawing, and
        // Nothing could not be told from Normal or Yellow.
        reset();
        b.Update(&target);
        if (samePixels(target, blank)) return Drawn::Nothing;
        if (samePixels(target, normal)) return Drawn::Normal;
        if (samePixels(target, yellow)) return Drawn::Yellow;
        return Drawn::Other;
    }
    // Guards the comparison itself: drawnBy tries blank first and normal second, so an invisible
    // caption would read as Nothing and two equal colours would read as Normal.
    bool captionsDiffer() const {
        return !samePixels(normal, blank) && !samePixels(normal, yellow);
    }

private:
    Bitmap target, blank, normal, yellow;
};

// The hit area is the text plus a margin. With the library's 8 by 8 font "Quit" gives 4 * 8 + 10 =
// 42 across and 8 + 5 = 13 down.
int captionWidth(const char* text) { return text_length(font, text) + 10; }
int captionHeight() { return text_height(font) + 5; }

}  // namespace

TEST(Button, FirstUpdateDrawsTheNormalCaptionOnceOnly) {
    const char* captions[] = {"New Game", "Quit", "100% sure", "%s %d"};
    for (const char* text : captions) {
        SCOPED_TRACE(text);
        Screen screen(text);
        ASSERT_TRUE(screen.captionsDiffer());
        Button b(text, kX, kY, font);
        // Names are compared instead of enum values so that a failure prints a word.
        EXPECT_STREQ(drawnName(screen.drawnBy(b)), "normal");
        EXPECT_STREQ(drawnName(screen.drawnBy(b)), "nothing");
    }
}

TEST(Button, HitAreaIncludesAllFourEdges) {
    const char* text = "New Game";
    const int w = captionWidth(text);
    const int h = captionHeight();
    struct Case {
        const char* name;
        int px, py;
        bool inside;
    };
    // Both ends of each range count as inside. For "New Game" w is 8 * 8 + 10 = 74, so x hits from
    // 20 to 94 and misses at 19 and 95.
    const Case cases[] = {
        {"top-left corner", kX, kY, true},
        {"bottom-right corner", kX + w, kY + h, true},
        {"top-right corner", kX + w, kY, true},
        {"bottom-left corner", kX, kY + h, true},
        {"middle", kX + w / 2, kY + h / 2, true},
        {"left of left edge", kX - 1, kY, false},
        {"right of right edge", kX + w + 1, kY, false},
        {"above top edge", kX, kY - 1, false},
        {"below bottom edge", kX, kY + h + 1, false},
    };
    Button b(text, kX, kY, font);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(b.Selected(c.px, c.py), c.inside);
    }
}

TEST(Button, RedrawsExactlyOnceOnEveryChangeOfLook) {
    const char* text = "Quit";
    const int w = captionWidth(text);
    const int h = captionHeight();
    struct Step {
        const char* name;
        int px, py;
        Drawn expected;
    };
    const Step steps[] = {
        {"pointer away", kX - 5, kY - 5, Drawn::Nothing},
        {"enter at the corner", kX, kY, Drawn::Yellow},
        {"move inside", kX + 3, kY + 4, Drawn::Nothing},
        {"move to the far corner", kX + w, kY + h, Drawn::Nothing},
        {"leave to the right", kX + w + 1, kY + h, Drawn::Normal},
        {"stay at the same point", kX + w + 1, kY + h, Drawn::Nothing},
        {"again at the same point", kX + w + 1, kY + h, Drawn::Nothing},
        {"move elsewhere outside", 0, 0, Drawn::Nothing},
        {"enter again", kX + 1, kY + 1, Drawn::Yellow},
    };
    Screen screen(text);
    Button b(text, kX, kY, font);
    // Uses up the drawing that a new button owes, so the steps start with nothing pending.
    ASSERT_STREQ(drawnName(screen.drawnBy(b)), "normal");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The answer is dropped on purpose: the call is made for its effect on the look.
        b.Selected(s.px, s.py);
        EXPECT_STREQ(drawnName(screen.drawnBy(b)), drawnName(s.expected));
    }
}

TEST(Button, ChangesPendUntilTheNextUpdate) {
    const char* text = "Quit";
    Screen screen(text);
    Button b(text, kX, kY, font);
    b.Selected(kX, kY);
    EXPECT_STREQ(drawnName(screen.drawnBy(b)), "yellow")
        << "the first drawing shows the latest look";
    // The look ends as it was last drawn, yet one drawing is still owed. A change marks the button
    // for redrawing, and changing back does not take the mark away.
    b.Selected(kX - 1, kY);
    b.Selected(kX, kY);
    EXPECT_STREQ(drawnName(screen.drawnBy(b)), "yellow")
        << "out and back in still leaves one drawing";
    EXPECT_STREQ(drawnName(screen.drawnBy(b)), "nothing");
}
