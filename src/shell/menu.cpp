#include "shell/menu.h"

#include <allegro.h>

#include <chrono>
#include <vector>

#include "draw/bitmap.h"
#include "draw/button.h"
#include "draw/font.h"
#include "draw/layout.h"
#include "files/paths.h"
#include "input/keymap.h"
#include "platform/inputsource.h"
#include "platform/pointer.h"
#include "platform/waiting.h"
#include "platform/window.h"
#include "scores/score.h"
#include "replay/keptgames.h"
#include "sound/soundnote.h"
#include "shell/toptentexts.h"

namespace {
constexpr int kNoChoice = -1;
constexpr int kButtonXPx = 100;
constexpr int kNewGameYPx = 100;
constexpr int kQuitYPx = 150;

// What the menu's input since the last look did besides choosing a button.
struct MenuInput {
    bool enter = false;  // Enter was typed
    bool any = false;    // anything came at all
    int watchRank = -1;  // a kept game asked for
};

// Takes the input since the last call: Up and Down put the pointer on the upper or the
// lower button, where it lights up; the choice of the first left press that went down
// over a button or a row with a kept game (kMenuWatch), or of a number typed for
// such a row; kNoChoice when none did.
int readMenuInput(WindowPointer& pointer, const Button& newGame,
                  const Button& quit, const std::vector<std::string>& kept, MenuInput* in) {
    int choice = kNoChoice;
    InputEvent e;
    auto watch = [&](int rank) {
        if (choice != kNoChoice || rank < 0 || rank >= static_cast<int>(kept.size()) ||
            kept[rank].empty())
            return;
        choice = kMenuWatch;
        in->watchRank = rank;
    };
    while (nextInput(&e)) {
        in->any = true;
        if (e.kind == InputEvent::Kind::Key) {
            const MenuKey key = menuKeyOf(e.scancode);
            if (key == MenuKey::Upper) pointer.moveTo(newGame.cornerX(), newGame.cornerY());
            if (key == MenuKey::Lower) pointer.moveTo(quit.cornerX(), quit.cornerY());
            in->enter = in->enter || key == MenuKey::Choose;
            watch(watchRankOfKey(e.scancode));
        }
        const bool leftPress = e.kind == InputEvent::Kind::Press && e.button == InputEvent::kLeft;
        if (!leftPress || choice != kNoChoice) continue;
        if (newGame.contains(e.x, e.y)) choice = kMenuNewGame;
        if (quit.contains(e.x, e.y)) choice = kMenuQuit;
        watch(topTenRowAt(e.x, e.y, static_cast<int>(kept.size()), game_font));
    }
    return choice;
}

std::vector<ScoreRow> tableRows(Highscore& table) {
    std::vector<ScoreRow> rows;
    for (int rank = 0; rank < table.maxScores(); ++rank)
        rows.push_back({table.getName(rank), table.getScore(rank)});
    return rows;
}

// The kept game of each row of the table, "" where none is kept.
std::vector<std::string> keptGamesOf(const std::vector<ScoreRow>& rows) {
    std::vector<TableEntry> ranks;
    for (const ScoreRow& row : rows) ranks.push_back({row.name, row.score});
    return keptGamesByRank(ranks);
}

// The menu's look, composed on surface: the table with its marks and both buttons.
void drawMenu(Bitmap& surface, const std::vector<ScoreRow>& rows,
              const std::vector<std::string>& kept, Button& newGame, Button& quit) {
    surface.fill(Bitmap::makeColor(kBackgroundRgb));
    for (const PlacedText& t : topTenTexts(rows, game_font))
        surface.printf(t.x, t.y, t.color, game_font, "%s", t.text.c_str());
    std::vector<bool> watched;
    for (const std::string& path : kept) watched.push_back(!path.empty());
    drawWatchMarks(surface.getBitmap(), watched, game_font);
    newGame.Update(&surface);
    quit.Update(&surface);
}

// The buttons light up while the pointer is over them, each heard as it lights; Enter
// chooses the lit one.
class MenuLights {
public:
    // Follows the pointer at (x, y): the choice Enter made, or kNoChoice. *changed tells
    // whether a caption has to be drawn again.
    int follow(Button& newGame, Button& quit, int x, int y, bool enter, Sounds& sounds,
               bool* changed) {
        const bool onNewGame = newGame.Selected(x, y);
        *changed = onNewGame != newGameLit;
        if (onNewGame && !newGameLit) sounds.play(Sfx::ButtonLit);
        newGameLit = onNewGame;
        if (onNewGame && enter) return kMenuNewGame;
        const bool onQuit = quit.Selected(x, y);
        *changed = *changed || onQuit != quitLit;
        if (onQuit && !quitLit) sounds.play(Sfx::ButtonLit);
        quitLit = onQuit;
        return onQuit && enter ? kMenuQuit : kNoChoice;
    }

private:
    bool newGameLit = false;
    bool quitLit = false;
};

// Whether the menu has had no input for a while; moving the pointer counts as input as
// much as a key does.
class IdleWatch {
public:
    IdleWatch(int x, int y) : lastX(x), lastY(y) {}
    // Notes one look at the input: any came, the pointer at (x, y). True once nothing
    // came for seconds.
    bool idleAfter(bool any, int x, int y, int seconds) {
        if (any || x != lastX || y != lastY) lastInput = Clock::now();
        lastX = x;
        lastY = y;
        return Clock::now() - lastInput >= std::chrono::seconds(seconds);
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastInput = Clock::now();
    int lastX;
    int lastY;
};
}  // namespace

MenuChoice do_menu(Sounds& sounds, int idleSeconds) {
    WindowPointer pointer;
    showPointer(false);
    // Composed on the frame itself, which reaches the window only when presented.
    Bitmap& screenSurface = screenFrame();
    Button newGame("New Game", kButtonXPx, kNewGameYPx, game_font);
    Button quit("Quit", kButtonXPx, kQuitYPx, game_font);
    Highscore table(scoreFileMade().c_str());
    const std::vector<ScoreRow> rows = tableRows(table);
    const std::vector<std::string> kept = keptGamesOf(rows);
    drawMenu(screenSurface, rows, kept, newGame, quit);
    // Keys and presses made before the menu shows choose nothing; those made once it
    // shows do, however soon.
    dropInputs();
    present();
    showPointer(true);

    int choice = kNoChoice;
    bool idle = false;
    ScreenNote note;
    MenuInput in;
    MenuLights lights;
    IdleWatch idleWatch(pointer.frameX(), pointer.frameY());
    waitUntil([&] {
        in = MenuInput();
        const int pressed = readMenuInput(pointer, newGame, quit, kept, &in);
        note.update(sounds, screenSurface);
        const int x = pointer.frameX();
        const int y = pointer.frameY();
        bool redraw = false;
        choice = lights.follow(newGame, quit, x, y, in.enter, sounds, &redraw);
        if (choice == kNoChoice) choice = pressed;
        if (choice != kNoChoice) sounds.play(Sfx::ButtonPressed);
        // A caption lit or dimmed shows in the wake that moved the pointer; the menu's
        // last look stays as it was when a choice ends it.
        if (redraw && choice == kNoChoice) {
            newGame.Update(&screenSurface);
            quit.Update(&screenSurface);
            present();
        }
        idle = idleWatch.idleAfter(in.any, x, y, idleSeconds);
        return choice != kNoChoice || idle;
    });
    MenuChoice made;
    // A window closed while the menu shows is a Quit.
    made.result = choice != kNoChoice ? choice : idle ? kMenuShowByItself : kMenuQuit;
    if (choice == kMenuWatch) made.record = kept[in.watchRank];
    return made;
}
