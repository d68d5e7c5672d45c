/*
 * Renders a caption once in each of two colours and shows the one that suits the pointer's place.
 * Selected raises the changed flag when its answer flips; Update draws and lowers it, so Selected
 * must be asked first for a new look to appear.
 */
#include "draw/button.h"

namespace {

constexpr int kMarginXPx = 5;
constexpr int kMarginTopPx = 2;
// 5 left and 5 right; 2 above and 3 below.
constexpr int kExtraWidthPx = 10;
constexpr int kExtraHeightPx = 5;

std::unique_ptr<Bitmap> caption(const char* text, int w, int h, FONT* font, int color) {
    auto pic = std::make_unique<Bitmap>(w, h);
    // Masked drawing skips this colour, so the target shows through around the letters.
    pic->fill(Bitmap::kMaskColor);
    pic->printf(kMarginXPx, kMarginTopPx, color, font, "%s", text);
    return pic;
}

}  // namespace

Button::Button(const char* text, int x, int y, FONT* font)
    : selected(false), changed(true), x(x), y(y), x1(x), y1(y) {
    const int w = text_length(font, text) + kExtraWidthPx;
    const int h = text_height(font) + kExtraHeightPx;
    selectedPic = caption(text, w, h, font, Bitmap::makeColor(kButtonLitRgb));
    normalPic = caption(text, w, h, font, Bitmap::makeColor(kButtonRgb));
    x2 = x + w;
    y2 = y + h;
}

Button::~Button() = default;

void Button::Update(Bitmap* target) {
    if (!changed) return;
    changed = false;
    (selected ? selectedPic : normalPic)->draw(x, y, target);
}

bool Button::Selected(int px, int py) {
    const bool inside = contains(px, py);
    // Only ever raised here, so a flip is not forgotten before Update runs.
    if (inside != selected) changed = true;
    selected = inside;
    return inside;
}
