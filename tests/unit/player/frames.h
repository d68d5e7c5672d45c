#pragma once

// Frames of a level composed the way the game shows them, as pictures of its window,
// and a pointer that clicks cells through the library's mouse state.
#include <allegro.h>

#include <memory>
#include <string>

#include "draw/bitmap.h"
#include "playfield/mouse.h"
#include "harness/image.h"
#include "playfield/game.h"
#include "playfield/pointer.h"
#include "player/playfield_view.h"
#include "draw/font.h"

constexpr int kWindowWidthPx = kScreenWidthPx;
constexpr int kWindowHeightPx = kScreenHeightPx;

inline Image imageOf(const Bitmap& bitmap) {
    Image image;
    image.width = bitmap.getWidth();
    image.height = bitmap.getHeight();
    image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const auto* line = reinterpret_cast<const std::uint16_t*>(bitmap.getBitmap()->line[y]);
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back({static_cast<std::uint8_t>(getr16(line[x])),
                                    static_cast<std::uint8_t>(getg16(line[x])),
                                    static_cast<std::uint8_t>(getb16(line[x]))});
    }
    return image;
}

// The back buffer of a level: dark blue, with the playfield drawn at (30, 30).
class Frame {
public:
    Frame()
        : back(kWindowWidthPx, kWindowHeightPx),
          field(back, kPlayfieldXPx, kPlayfieldYPx, kPlayfieldWidthPx, kPlayfieldHeightPx) {}
    Bitmap& draw(Game& game) {
        back.fill(Bitmap::makeColor(kBackgroundRgb));
        game.Draw(&field);
        return back;
    }
    Bitmap& buffer() { return back; }

private:
    Bitmap back;
    Bitmap field;
};

// One update step of the level as the game's loop runs it, the playfield at (30, 30).
inline bool step(Game& game, Pointer& pointer) {
    return game.runGame(pointer.get(), kPlayfieldXPx, kPlayfieldYPx);
}

// The game's font from its datafile, read as the game reads it; null when it cannot be.
class GameFontFile {
public:
    GameFontFile() : file(std::string(GAME_DATA_ROOT) + "/pics/fonts.dat") {}
    FONT* font() const { return file.font(); }

private:
    FontFile file;
};

inline std::string picturePath(const char* name) {
    return std::string(GAME_DATA_ROOT) + "/pics/" + name;
}
