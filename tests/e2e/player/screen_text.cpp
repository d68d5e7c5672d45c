/*
 * Renders single glyphs off screen, caches which pixels they ink and compares those masks with a
 * picture of the window. match() judges one glyph at one spot; shows() runs a known text through
 * it, and read() alternates between shows() for the plain parts of a format and trying all ten
 * digits for its fields. Both move x right by the glyph widths as they go. When the caller gives
 * no colour, firstInkColour() samples one from the picture before any matching starts.
 */
#include "player/screen_text.h"

#include <memory>

namespace {
// Pixels off the glyphs that may have the text's colour by chance, per glyph inked
// pixels: a picture under the text can come near any colour here and there.
constexpr int kStrayPerInkedPercent = 10;
constexpr char kDigits[] = "0123456789";
}  // namespace

// The library's text calls take fonts as modifiable, though they only read them.
ScreenText::ScreenText(const FONT* font) : font(const_cast<FONT*>(font)) {}

int ScreenText::width(const std::string& text) const { return text_length(font, text.c_str()); }

int ScreenText::height() const { return text_height(font); }

// Callers may hold the returned reference while more glyphs are added, because a std::map does not
// move its elements.
const ScreenText::Glyph& ScreenText::glyph(char c) const {
    auto found = glyphs.find(c);
    if (found != glyphs.end()) return found->second;
    const char text[2] = {c, 0};
    Glyph g;
    g.width = text_length(font, text);
    const int h = height();
    // The spare column keeps the bitmap at least one pixel wide for a glyph of width 0; the loops
    // below stop before it.
    std::unique_ptr<BITMAP, void (*)(BITMAP*)> bmp(create_bitmap_ex(8, g.width + 1, h),
                                                   destroy_bitmap);
    clear_to_color(bmp.get(), 0);
    // Background -1 leaves the cleared 0 around the glyph, so a pixel of 1 is ink.
    textout_ex(bmp.get(), font, text, 0, 0, 1, -1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < g.width; ++x) {
            const bool inked = getpixel(bmp.get(), x, y) == 1;
            g.ink.push_back(inked);
            if (inked) ++g.inked;
        }
    return glyphs.emplace(c, std::move(g)).first->second;
}

int ScreenText::match(const Image& window, int x, int y, const Glyph& g, Rgb colour) const {
    const int h = height();
    int stray = 0;
    for (int gy = 0; gy < h; ++gy)
        for (int gx = 0; gx < g.width; ++gx) {
            const int px = x + gx;
            const int py = y + gy;
            const bool inked = g.ink[static_cast<size_t>(gy) * g.width + gx];
            const bool inside = px >= 0 && py >= 0 && px < window.width && py < window.height;
            const bool coloured = inside && nearColor(window.at(px, py), colour);
            // Ink that falls outside the window counts as uncoloured, so a glyph cut off by the
            // edge fails.
            if (inked && !coloured) return -1;
            if (!inked && coloured) ++stray;
        }
    // With 25 inked pixels, 2 strays pass (200 <= 250) and 3 fail. A glyph without ink, such as a
    // space, tolerates no stray and returns 0, which is still a match; callers therefore test for
    // a negative result.
    return stray * 100 <= g.inked * kStrayPerInkedPercent ? g.inked : -1;
}

bool ScreenText::shows(const Image& window, int x, int y, const std::string& text,
                       std::optional<Rgb> colour) const {
    if (!colour) colour = firstInkColour(window, x, y, text);
    if (!colour) return false;
    for (char c : text) {
        const Glyph& g = glyph(c);
        if (match(window, x, y, g, *colour) < 0) return false;
        x += g.width;
    }
    return true;
}

std::optional<Rgb> ScreenText::firstInkColour(const Image& window, int x, int y,
                                              const std::string& text) const {
    for (char c : text) {
        const Glyph& g = glyph(c);
        for (int gy = 0; gy < height(); ++gy)
            for (int gx = 0; gx < g.width; ++gx)
                if (g.ink[static_cast<size_t>(gy) * g.width + gx]) {
                    if (x + gx >= window.width || y + gy >= window.height) return std::nullopt;
                    return window.at(x + gx, y + gy);
                }
        x += g.width;
    }
    return std::nullopt;
}

std::optional<std::vector<long>> ScreenText::read(const Image& window, int x, int y,
                                                  const std::string& format,
                                                  std::optional<Rgb> colour) const {
    // The plain text of the format, up to each field.
    std::vector<std::string> plain(1);
    // n fields give n + 1 parts, some perhaps empty: "A %d/%d%%" splits into "A ", "/" and "%".
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd') {
            plain.emplace_back();
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            plain.back() += '%';
            ++i;
        } else {
            plain.back() += format[i];
        }
    }
    // Only the text ahead of the first field is sampled, so it must ink a pixel when no colour is
    // given.
    if (!colour) colour = firstInkColour(window, x, y, plain.front());
    if (!colour) return std::nullopt;

    std::vector<long> numbers;
    for (size_t part = 0; part < plain.size(); ++part) {
        if (!shows(window, x, y, plain[part], *colour)) return std::nullopt;
        x += width(plain[part]);
        if (part + 1 == plain.size()) break;
        long number = 0;
        int digits = 0;
        // Takes digits until none fits, so plain text after a field must not begin with a digit.
        // For "42" the number goes from 0 to 4, then to 4 * 10 + 2.
        for (;;) {
            // Of the digits whose ink all shows, the one with most ink: a 0 also shows
            // wherever an 8 stands.
            int best = -1;
            int bestInk = -1;
            for (int d = 0; d < 10; ++d) {
                const int ink = match(window, x, y, glyph(kDigits[d]), *colour);
                if (ink > bestInk) {
                    bestInk = ink;
                    best = d;
                }
            }
            if (bestInk < 0) break;
            number = number * 10 + best;
            ++digits;
            x += glyph(kDigits[best]).width;
        }
        if (digits == 0) return std::nullopt;
        numbers.push_back(number);
    }
    return numbers;
}
