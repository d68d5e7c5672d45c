#pragma once

// What the game's screens look like, for tests that wait on them: its colours, the
// texts it draws in its own font, its pointer pictures and the places of its menu.
#include "harness/game_harness.h"
#include "harness/image.h"

#include <allegro.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

const Rgb kBackground = rgbOf(kBackgroundRgb);
const Rgb kWhite = rgbOf(kWhiteRgb);
const Rgb kGrey = rgbOf(kStatusGreyRgb);
const Rgb kButtonInk = rgbOf(kButtonRgb);
const Rgb kButtonLit = rgbOf(kButtonLitRgb);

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

// Moves the pointer to (x, y) until the window shows what check expects. The game
// draws its own pointer and follows the pointer's movements rather than its place,
// so a jump of the test's pointer can land the game's somewhere else: then the test
// moves off and back and looks again.
bool pointUntil(GameHarness& game, int x, int y, const std::function<bool(const Image&)>& check);

// The menu's buttons and table.
struct MenuLayout {
    static constexpr int kNewGameX = 100, kNewGameY = 100;
    static constexpr int kQuitX = 100, kQuitY = 150;
    static constexpr int kTableX = 300;
};
enum class MenuButton { NewGame, Quit };

// The caption of a menu button, unlit or lit.
bool showsButton(const Image& image, const GameFont& font, MenuButton button, bool lit);
// The menu, known by its heading "Top 10".
bool showsMenu(const Image& image, const GameFont& font);
bool waitForMenu(GameHarness& game, const GameFont& font);
// The bottom right corner of a button's sensitive area, where the pointer lights the
// button without covering its caption.
int buttonCornerX(const GameFont& font, MenuButton button);
int buttonCornerY(const GameFont& font, MenuButton button);
// Once the menu shows: points at the button until it lights up, then clicks.
bool clickMenuButton(GameHarness& game, const GameFont& font, MenuButton button);

// The status line around the playfield, with these figures; seconds below 0 leaves
// the level-and-time text unchecked.
struct StatusFigures {
    int lives, score, percent, level, seconds;
};
bool showsStatus(const Image& image, const GameFont& font, const StatusFigures& figures);
// The filled share that the status line shows, if it shows one.
std::optional<int> shownPercent(const Image& image, const GameFont& font);
// Name entry with the score and the name typed so far.
bool showsNameEntry(const Image& image, const GameFont& font, int score, const std::string& name);
// From the menu: takes every picture away, so that New Game ends at once in name entry
// with no points, and types B there.
bool reachNameEntryTypingB(GameHarness& game, const GameFont& font);

// A place for the pointer in the menu where nothing is drawn.
constexpr int kPointerRestX = 620, kPointerRestY = 60;

// A picture with the game's mask colour as holes, loaded in the test's colour depth;
// empty when the file cannot be read.
Image loadSprite(const std::string& path);
struct Point {
    int x = 0, y = 0;
};
// Where the sprite's top-left corner lies in the image: every one of its pixels that
// is not a hole matches there. Nothing when it is not shown whole.
std::optional<Point> locateSprite(const Image& image, const Image& sprite);
