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

constexpr int kWatchChoice = 2;

// What the menu's input since the last look did besides choosing a button.
struct MenuInput {
    bool enter = false;  // Enter was typed
    bool any = false;    // anything came at all
    int watchRank = -1;  // a kept game asked for
};

// Takes the input since the last call: Up and Down put the pointer on the upper or the
// lower button, where it lights up; the choice of the first left press that went down
// over a button or a row with a kept game (kWatchChoice), or of a number typed for
// such a row; kNoChoice when none did.
int readMenuInput(WindowPointer& pointer, const Button& newGame,
                  const Button& quit, const std::vector<std::string>& kept, MenuInput* in) {
    int choice = kNoChoice;
    InputEvent e;
    auto watch = [&](int rank) {
        if (choice != kNoChoice || rank < 0 || rank >= static_cast<int>(kept.size()) ||
            kept[rank].empty())
            return;
        choice = kWatchChoice;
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
        if (newGame.contains(e.x, e.y)) choice = 1;
        if (quit.contains(e.x, e.y)) choice = 0;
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
}  // namespace

MenuChoice do_menu(Sounds& sounds, int idleSeconds) {
    WindowPointer pointer;
    showPointer(false);
    Bitmap& screenSurface = screenFrame();
    // Composed on the frame itself, which reaches the window only when presented.
    screenSurface.fill(Bitmap::makeColor(kBackgroundRgb));
    Button newGame("New Game", kButtonXPx, kNewGameYPx, game_font);
    Button quit("Quit", kButtonXPx, kQuitYPx, game_font);
    Highscore table(scoreFileMade().c_str());

    const std::vector<ScoreRow> rows = tableRows(table);
    for (const PlacedText& t : topTenTexts(rows, game_font))
        screenSurface.printf(t.x, t.y, t.color, game_font, "%s", t.text.c_str());
    std::vector<TableEntry> ranks;
    for (const ScoreRow& row : rows) ranks.push_back({row.name, row.score});
    const std::vector<std::string> kept = keptGamesByRank(ranks);
    std::vector<bool> watched;
    for (const std::string& path : kept) watched.push_back(!path.empty());
    drawWatchMarks(screenSurface.getBitmap(), watched, game_font);
    newGame.Update(&screenSurface);
    quit.Update(&screenSurface);
    // Keys and presses made before the menu shows choose nothing; those made once it
    // shows do, however soon.
    dropInputs();
    present();
    showPointer(true);

    int choice = kNoChoice;
    bool newGameLit = false;
    bool quitLit = false;
    ScreenNote note;
    MenuInput in;
    bool idle = false;
    using Clock = std::chrono::steady_clock;
    auto lastInput = Clock::now();
    int lastX = pointer.frameX();
    int lastY = pointer.frameY();
    waitUntil([&] {
        in = MenuInput();
        const int pressed = readMenuInput(pointer, newGame, quit, kept, &in);
        const bool enter = in.enter;
        note.update(sounds, screenSurface);
        const int x = pointer.frameX();
        const int y = pointer.frameY();
        const bool onNewGame = newGame.Selected(x, y);
        bool redraw = onNewGame != newGameLit;
        if (onNewGame && !newGameLit) sounds.play(Sfx::ButtonLit);
        newGameLit = onNewGame;
        if (onNewGame && enter) {
            choice = 1;
        } else {
            const bool onQuit = quit.Selected(x, y);
            redraw = redraw || onQuit != quitLit;
            if (onQuit && !quitLit) sounds.play(Sfx::ButtonLit);
            quitLit = onQuit;
            if (onQuit && enter) choice = 0;
        }
        if (choice == kNoChoice) choice = pressed;
        if (choice != kNoChoice) sounds.play(Sfx::ButtonPressed);
        // A caption lit or dimmed shows in the wake that moved the pointer; the menu's
        // last look stays as it was when a choice ends it.
        if (redraw && choice == kNoChoice) {
            newGame.Update(&screenSurface);
            quit.Update(&screenSurface);
            present();
        }
        // Moving the pointer counts as input as much as a key does.
        if (in.any || x != lastX || y != lastY) lastInput = Clock::now();
        lastX = x;
        lastY = y;
        idle = Clock::now() - lastInput >= std::chrono::seconds(idleSeconds);
        return choice != kNoChoice || idle;
    });
    MenuChoice made;
    if (choice == 1) made.kind = MenuChoice::Kind::NewGame;
    if (choice == kWatchChoice) {
        made.kind = MenuChoice::Kind::Watch;
        made.record = kept[in.watchRank];
    }
    if (choice == kNoChoice && idle) made.kind = MenuChoice::Kind::ShowByItself;
    return made;
}
