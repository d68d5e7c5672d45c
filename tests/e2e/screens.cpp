#include "screens.h"

#include "harness/wait.h"

namespace {
constexpr int kFontObject = 22;
constexpr int kCaptionMarginXPx = 5, kCaptionMarginYPx = 2;
}  // namespace

GameFont::GameFont(const std::string& datafilePath) {
    data_ = load_datafile(datafilePath.c_str());
    if (data_) {
        int count = 0;
        while (data_[count].type != DAT_END) ++count;
        if (count > kFontObject && data_[kFontObject].type == DAT_FONT)
            font_ = static_cast<FONT*>(data_[kFontObject].dat);
    }
    if (!font_) font_ = font;
}

GameFont::~GameFont() {
    if (data_) unload_datafile(data_);
}

int GameFont::height() const { return text_height(font_); }

int GameFont::length(const std::string& text) const { return text_length(font_, text.c_str()); }

bool showsText(const Image& image, const GameFont& font, int x, int y, const std::string& text,
               Rgb ink, Rgb paper) {
    const int w = font.length(text);
    const int h = font.height();
    if (image.empty() || x < 0 || y < 0 || x + w > image.width || y + h > image.height)
        return false;
    BITMAP* expected = create_bitmap_ex(24, w, h);
    clear_to_color(expected, makecol24(paper.r, paper.g, paper.b));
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

bool showsNewGame(const Image& image, const GameFont& font, bool lit) {
    return showsText(image, font, MenuLayout::kNewGameX + kCaptionMarginXPx,
                     MenuLayout::kNewGameY + kCaptionMarginYPx, "New Game",
                     lit ? kButtonLit : kButtonInk, kBackground);
}

bool showsMenu(const Image& image, const GameFont& font) {
    return showsText(image, font, MenuLayout::kTableX, 90 - font.height(), "Top 10", kWhite,
                     kBackground);
}

int buttonMiddleX(const GameFont& font, const char* text, int x) {
    return x + (font.length(text) + 2 * kCaptionMarginXPx) / 2;
}

int buttonMiddleY(const GameFont& font, int y) { return y + (font.height() + 5) / 2; }

namespace {
bool clickButton(GameHarness& game, const GameFont& font, const char* text, int x, int y) {
    if (!waitForScreen(game, [&](const Image& image) { return showsMenu(image, font); }))
        return false;
    return game.clickAt(buttonMiddleX(font, text, x), buttonMiddleY(font, y));
}
}  // namespace

bool quitFromMenu(GameHarness& game, const GameFont& font) {
    return clickButton(game, font, "Quit", MenuLayout::kQuitX, MenuLayout::kQuitY);
}

bool newGameFromMenu(GameHarness& game, const GameFont& font) {
    return clickButton(game, font, "New Game", MenuLayout::kNewGameX, MenuLayout::kNewGameY);
}
