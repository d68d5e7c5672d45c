#pragma once

// What the game's screens look like, for tests that wait on them: its colours, the
// texts it draws in its own font, and the places of its menu and status line.
#include "harness/game_harness.h"
#include "harness/image.h"

#include <allegro.h>

#include <chrono>
#include <functional>
#include <string>

const Rgb kBackground{16, 16, 64};
const Rgb kWhite{255, 255, 255};
const Rgb kGrey{200, 200, 200};
const Rgb kButtonInk{128, 0, 64};
const Rgb kButtonLit{255, 255, 0};

// The font the game uses: object 22 of its datafile, or the library's own font when
// the datafile holds none, read the way the game reads it.
class GameFont {
public:
    explicit GameFont(const std::string& datafilePath);
    ~GameFont();
    GameFont(const GameFont&) = delete;
    GameFont& operator=(const GameFont&) = delete;

    FONT* get() const { return font_; }
    int height() const;
    int length(const std::string& text) const;

private:
    DATAFILE* data_ = nullptr;
    FONT* font_ = nullptr;
};

// Whether the image shows text in ink with its top-left corner at (x, y) over plain
// paper: the whole box of the text matches the same text drawn by the library, within
// the rounding of the game's 16-bit colours.
bool showsText(const Image& image, const GameFont& font, int x, int y, const std::string& text,
               Rgb ink, Rgb paper);

// Captures the window every 20 ms until check accepts a capture or the timeout passes.
bool waitForScreen(GameHarness& game, const std::function<bool(const Image&)>& check,
                   std::chrono::milliseconds timeout = GameHarness::kTimeoutMs);

// Where the screens put things.
struct MenuLayout {
    static constexpr int kNewGameX = 100, kNewGameY = 100;
    static constexpr int kQuitX = 100, kQuitY = 150;
    static constexpr int kTableX = 300;
};

// The menu's "New Game" caption, unlit or lit.
bool showsNewGame(const Image& image, const GameFont& font, bool lit);
// The menu with its heading "Top 10".
bool showsMenu(const Image& image, const GameFont& font);
// A point inside a menu button whose caption is text.
int buttonMiddleX(const GameFont& font, const char* text, int x);
int buttonMiddleY(const GameFont& font, int y);

// A place for the pointer where no screen draws anything.
constexpr int kPointerRestX = 620, kPointerRestY = 60;

// Clicks "Quit" once the menu shows; false when the menu never came.
bool quitFromMenu(GameHarness& game, const GameFont& font);
// Clicks "New Game" once the menu shows; false when the menu never came.
bool newGameFromMenu(GameHarness& game, const GameFont& font);
