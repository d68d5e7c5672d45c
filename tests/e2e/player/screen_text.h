#pragma once

#include <allegro.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness/image.h"

// Reads the game's texts from a picture of its window: it draws what could be there
// with the game's own font and compares the pixels. The font's glyphs have one colour
// and no blending, and text is drawn without a background, so every pixel a glyph inks
// has the text's colour and the others show what lies under the text.
class ScreenText {
public:
    // font: the game's font, borrowed; it must outlive this reader.
    explicit ScreenText(const FONT* font);
    ScreenText(const ScreenText&) = delete;
    ScreenText& operator=(const ScreenText&) = delete;

    int width(const std::string& text) const;
    int height() const;

    // Whether the text shows with its top-left corner at window pixel (x, y) in a colour
    // near `colour`: every pixel the font inks has it, almost none of the others. With
    // no colour given, the colour of the text's first inked pixel on the screen.
    bool shows(const Image& window, int x, int y, const std::string& text,
               std::optional<Rgb> colour = std::nullopt) const;
    // The numbers of a line laid out by a format of plain text and "%d" fields ("%%" is
    // a per cent sign), drawn at (x, y). Each field is read digit by digit. The colour is
    // the given one, or when none is given the colour of the first inked pixel of the
    // line. Nothing when the plain text does not show or a field holds no digit.
    std::optional<std::vector<long>> read(const Image& window, int x, int y,
                                          const std::string& format,
                                          std::optional<Rgb> colour = std::nullopt) const;

private:
    struct Glyph {
        int width = 0;
        std::vector<bool> ink;  // width * height(), row by row
        int inked = 0;
    };
    const Glyph& glyph(char c) const;
    // How well the glyph at (x, y) matches: -1 when an inked pixel lacks the colour,
    // else the number of inked pixels.
    int match(const Image& window, int x, int y, const Glyph& g, Rgb colour) const;
    std::optional<Rgb> firstInkColour(const Image& window, int x, int y,
                                      const std::string& text) const;

    FONT* font;
    mutable std::map<char, Glyph> glyphs;
};
