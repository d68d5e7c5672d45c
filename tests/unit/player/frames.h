#pragma once

// Frames of a level composed the way the game shows them, as pictures of its window,
// and a pointer that clicks cells through the library's mouse state.
#include <allegro.h>

#include <memory>
#include <string>

#include "draw/bitmap.h"
#include "draw/mouse.h"
#include "harness/image.h"
#include "playfield/game.h"
#include "player/playfield_view.h"

constexpr int kWindowWidthPx = 640;
constexpr int kWindowHeightPx = 480;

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
          field(back, PlayfieldView::kOriginXPx, PlayfieldView::kOriginYPx,
                kWindowWidthPx - PlayfieldView::kOriginXPx, 460) {}
    Bitmap& draw(Game& game) {
        back.fill(Bitmap::makeColor(16, 16, 64));
        game.Draw(&field);
        return back;
    }
    Bitmap& buffer() { return back; }

private:
    Bitmap back;
    Bitmap field;
};

// Feeds presses to a Mouse, as the game loop does.
class Pointer {
public:
    Pointer() {
        testing::internal::CaptureStdout();  // the pointer pictures are not in the test folder
        mouse = std::make_unique<Mouse>();
        testing::internal::GetCapturedStdout();
    }
    // button 1 left, 2 right; at the middle of cell (col, row).
    void press(int col, int row, int button) {
        mouse->press({button, PlayfieldView::kOriginXPx + col * PlayfieldView::kCellPx + 6,
                      PlayfieldView::kOriginYPx + row * PlayfieldView::kCellPx + 6});
    }
    // A left click that starts a wall in the given direction, turning the pointer first.
    void wall(int col, int row, bool vertical) {
        if ((mouse->getDir() == Mouse::kVertical) != vertical) press(col, row, 2);
        press(col, row, 1);
    }
    Mouse* get() { return mouse.get(); }

private:
    std::unique_ptr<Mouse> mouse;
};

// One update step of the level as the game's loop runs it, the playfield at (30, 30).
inline bool step(Game& game, Pointer& pointer) {
    return game.runGame(pointer.get(), PlayfieldView::kOriginXPx, PlayfieldView::kOriginYPx);
}

// The game's font, object 22 of its datafile; null when the file cannot be read.
class GameFontFile {
public:
    GameFontFile()
        : data(load_datafile((std::string(GAME_DATA_ROOT) + "/pics/fonts.dat").c_str())) {}
    ~GameFontFile() {
        if (data) unload_datafile(data);
    }
    GameFontFile(const GameFontFile&) = delete;
    GameFontFile& operator=(const GameFontFile&) = delete;
    FONT* font() const { return data ? static_cast<FONT*>(data[22].dat) : nullptr; }

private:
    DATAFILE* data;
};

inline std::string picturePath(const char* name) {
    return std::string(GAME_DATA_ROOT) + "/pics/" + name;
}
