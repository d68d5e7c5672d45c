/*
 * Recognises the game's screens by drawing the text they should hold with the game's own font and
 * comparing it pixel by pixel with a capture of the window. The checks for the menu, the status
 * line and name entry all rest on showsText, each supplying a place, a text and its colours. The
 * helpers that act on the game poll those checks through waitForScreen, so a click or key goes out
 * only after the window has shown the state it depends on. Pointer pictures are found by searching
 * the capture for their solid pixels.
 */
#include "screens.h"

#include <X11/keysym.h>

#include "harness/wait.h"
#include "draw/font.h"

#include <filesystem>
#include <vector>

namespace {
constexpr int kCaptionMarginXPx = 5, kCaptionMarginYPx = 2;
// With the wait below, pointUntil spends up to 6 x 1.5 s = 9 s waiting before it gives up.
constexpr int kPointAttempts = 6;
constexpr std::chrono::milliseconds kPointSettleMs{1500};
const Rgb kHole{255, 0, 255};

int buttonX(MenuButton b) { return b == MenuButton::NewGame ? MenuLayout::kNewGameX : MenuLayout::kQuitX; }
int buttonY(MenuButton b) { return b == MenuButton::NewGame ? MenuLayout::kNewGameY : MenuLayout::kQuitY; }
const char* caption(MenuButton b) { return b == MenuButton::NewGame ? "New Game" : "Quit"; }
}  // namespace

// font_ points into data_ when object 22 is a font, and otherwise at the library's global font, so
// it is set even when the datafile cannot be loaded.
GameFont::GameFont(const std::string& datafilePath) {
    data_ = load_datafile(datafilePath.c_str());
    if (data_) {
        // The array carries no length, only an end marker, so the objects are counted before one
        // is picked by index.
        int count = 0;
        while (data_[count].type != DAT_END) ++count;
        if (count > kFontObject && data_[kFontObject].type == DAT_FONT)
            font_ = static_cast<FONT*>(data_[kFontObject].dat);
    }
    if (!font_) font_ = font;
}

// Unloading the datafile frees its font too; the library's own font is not this object's to free.
GameFont::~GameFont() {
    if (data_) unload_datafile(data_);
}

int GameFont::height() const { return text_height(font_); }

int GameFont::length(const std::string& text) const { return text_length(font_, text.c_str()); }

// Only the box of the text is compared, so "Score: 1" also matches where "Score: 12" stands. A box
// that reaches past the image's edge counts as not shown.
bool showsText(const Image& image, const GameFont& font, int x, int y, const std::string& text,
               Rgb ink, Rgb paper) {
    const int w = font.length(text);
    const int h = font.height();
    if (image.empty() || x < 0 || y < 0 || x + w > image.width || y + h > image.height)
        return false;
    // Fixed at 24 bits so that the makecol24 and getr24 family fits whatever colour depth is set.
    BITMAP* expected = create_bitmap_ex(24, w, h);
    clear_to_color(expected, makecol24(paper.r, paper.g, paper.b));
    // Background -1 draws the glyphs alone and keeps the paper laid down by the clear.
    textout_ex(expected, font.get(), text.c_str(), 0, 0, makecol24(ink.r, ink.g, ink.b), -1);
    bool same = true;
    for (int j = 0; j < h && same; ++j)
        for (int i = 0; i < w && same; ++i) {
            const int p = getpixel(expected, i, j);
            const Rgb want{static_cast<std::uint8_t>(getr24(p)), static_cast<std::uint8_t>(getg24(p)),
                           static_cast<std::uint8_t>(getb24(p))};
            same = nearColor(image.at(x + i, y + j), want);
        }
    destroy_bitmap(expected);
    return same;
}

bool waitForScreen(GameHarness& game, const std::function<bool(const Image&)>& check,
                   std::chrono::milliseconds timeout) {
    return waitFor([&] { return check(game.capture()); }, timeout);
}

bool pointUntil(GameHarness& game, int x, int y, const std::function<bool(const Image&)>& check) {
    for (int attempt = 0; attempt < kPointAttempts; ++attempt) {
        // Moving to the place the pointer already has would give the game no movement to follow,
        // so a retry first steps 7 pixels away.
        if (attempt > 0 && !game.moveTo(x + 7, y + 7)) return false;
        if (!game.moveTo(x, y)) return false;
        if (waitForScreen(game, check, kPointSettleMs)) return true;
    }
    return false;
}

bool showsButton(const Image& image, const GameFont& font, MenuButton button, bool lit) {
    return showsText(image, font, buttonX(button) + kCaptionMarginXPx,
                     buttonY(button) + kCaptionMarginYPx, caption(button),
                     lit ? kButtonLit : kButtonInk, kBackground);
}

bool showsMenu(const Image& image, const GameFont& font) {
    // The heading's bottom edge is what stays fixed: a font 16 pixels high puts its top at 90 - 16
    // = 74.
    return showsText(image, font, MenuLayout::kTableX, 90 - font.height(), "Top 10", kWhite,
                     kBackground);
}

bool waitForMenu(GameHarness& game, const GameFont& font) {
    return waitForScreen(game, [&](const Image& image) { return showsMenu(image, font); });
}

int buttonCornerX(const GameFont& font, MenuButton button) {
    // The caption has a margin on both sides, and -1 gives the last column inside: a 70-pixel
    // caption at 100 ends at 100 + 70 + 10 - 1 = 179.
    return buttonX(button) + font.length(caption(button)) + 2 * kCaptionMarginXPx - 1;
}

int buttonCornerY(const GameFont& font, MenuButton button) {
    return buttonY(button) + font.height() + 4;
}

bool clickMenuButton(GameHarness& game, const GameFont& font, MenuButton button) {
    // The chain stops at the first step that fails, so no click is sent unless the button was seen
    // lit.
    return waitForMenu(game, font) &&
           pointUntil(game, buttonCornerX(font, button), buttonCornerY(font, button),
                      [&](const Image& image) { return showsButton(image, font, button, true); }) &&
           game.pressButton(1);
}

bool showsStatus(const Image& image, const GameFont& font, const StatusFigures& f) {
    const int bottom = kStatusBottomPx - font.height();
    const std::string score = "Score: " + std::to_string(f.score);
    return showsText(image, font, 1, 1, "Lives: " + std::to_string(f.lives), kGrey, kBackground) &&
           showsText(image, font, 1, bottom, score, kWhite, kBackground) &&
           showsText(image, font, 350, 1, "Percent Filled " + std::to_string(f.percent) + "% ",
                     kGrey, kBackground) &&
           (f.seconds < 0 ||
            showsText(image, font, font.length(score) + 50, bottom,
                     "Level: " + std::to_string(f.level) + " Time: " + std::to_string(f.seconds) +
                         "  ",
                     kWhite, kBackground));
}

std::optional<int> shownPercent(const Image& image, const GameFont& font) {
    // The percent sign after the number keeps 1 from matching where 10 is shown.
    for (int percent = 0; percent <= 100; ++percent)
        if (showsText(image, font, 350, 1, "Percent Filled " + std::to_string(percent) + "% ",
                      kGrey, kBackground))
            return percent;
    return std::nullopt;
}

bool showsNameEntry(const Image& image, const GameFont& font, int score, const std::string& name) {
    return showsText(image, font, 50, 100, "Score: " + std::to_string(score), kWhite,
                     kBackground) &&
           showsText(image, font, 50, 200, "Enter your name: " + name, kWhite, kBackground);
}

Image loadSprite(const std::string& path) {
    Image sprite;
    BITMAP* bmp = load_bitmap(path.c_str(), nullptr);
    if (!bmp) return sprite;
    sprite.width = bmp->w;
    sprite.height = bmp->h;
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x) {
            // load_bitmap converts to the current colour depth, so the pixels are split with getr
            // and its kin, not the 24-bit forms used in showsText.
            const int p = getpixel(bmp, x, y);
            sprite.pixels.push_back({static_cast<std::uint8_t>(getr(p)),
                                     static_cast<std::uint8_t>(getg(p)),
                                     static_cast<std::uint8_t>(getb(p))});
        }
    destroy_bitmap(bmp);
    return sprite;
}

// Scans row by row and returns the topmost match, then the leftmost. A 32-pixel sprite in a
// 640-pixel image is tried at left 0 to 608, so one cut off by an edge is not found.
std::optional<Point> locateSprite(const Image& image, const Image& sprite) {
    if (image.empty() || sprite.empty()) return std::nullopt;
    struct Opaque {
        int x, y;
        Rgb color;
    };
    // Holes are dropped once here, so each position compares only solid pixels and whatever lies
    // behind the holes does not matter.
    std::vector<Opaque> opaque;
    for (int y = 0; y < sprite.height; ++y)
        for (int x = 0; x < sprite.width; ++x)
            if (sprite.at(x, y) != kHole) opaque.push_back({x, y, sprite.at(x, y)});
    for (int top = 0; top + sprite.height <= image.height; ++top)
        for (int left = 0; left + sprite.width <= image.width; ++left) {
            bool match = true;
            for (std::size_t i = 0; i < opaque.size() && match; ++i)
                match = nearColor(image.at(left + opaque[i].x, top + opaque[i].y), opaque[i].color);
            if (match) return Point{left, top};
        }
    return std::nullopt;
}

bool reachNameEntryTypingB(GameHarness& game, const GameFont& font) {
    // Datafiles stay because the game's font is in one of them, fonts.dat.
    for (const auto& entry : std::filesystem::directory_iterator(game.workDir() + "/pics"))
        if (entry.path().extension() != ".dat") std::filesystem::remove(entry.path());
    // B is pressed only once the empty prompt shows, as an earlier key could reach the menu
    // instead; the last wait confirms that the letter arrived.
    return clickMenuButton(game, font, MenuButton::NewGame) &&
           waitForScreen(game, [&](const Image& image) {
               return showsNameEntry(image, font, 0, "");
           }) &&
           game.pressKey(XK_B) &&
           waitForScreen(game, [&](const Image& image) {
               return showsNameEntry(image, font, 0, "B");
           });
}
