#include "shell/level.h"

#include <allegro.h>

#include <memory>
#include <string>

#include "draw/bitmap.h"
#include "draw/font.h"
#include "draw/layout.h"
#include "files/paths.h"
#include "input/keymap.h"
#include "input/mouse.h"
#include "platform/clock.h"
#include "platform/pointer.h"
#include "platform/waiting.h"
#include "platform/window.h"
#include "playfield/game.h"
#include "shell/banner.h"
#include "shell/insults.h"
#include "shell/pause.h"
#include "shell/picturechoice.h"
#include "shell/retry.h"
#include "shell/soundnote.h"
#include "shell/status.h"

namespace {
constexpr int kStepsPerTick = 5;
constexpr int kStartDelayTicks = 15;
constexpr int kBannerTicks = 60;
constexpr int kFilledToWinPercent = 79;
// The level clock: 25 seconds plus 25 per level.
constexpr int kClockSecondsPerLevel = 25;
constexpr int kBannerXPx = 100;
constexpr int kBannerYPx = 100;

// Puts the pointer picture of before the level back when the level's objects go; made
// after the Mouse, it acts before the Mouse frees the picture in use.
class PointerRestore {
public:
    explicit PointerRestore(PointerPort& port) : port(port), saved(port.shownPicture()) {}
    ~PointerRestore() { restore(); }
    PointerRestore(const PointerRestore&) = delete;
    PointerRestore& operator=(const PointerRestore&) = delete;
    void restore() { port.showPicture(saved); }

private:
    PointerPort& port;
    BITMAP* saved;
};

// What the player asked of the level since the last look.
struct LevelAsks {
    bool pause = false;
    bool giveUp = false;
};

// A key in a level: the arrows move the pointer by one cell, Space and Tab press at
// the pointer as the buttons do, P and Pause pause, Escape gives up.
void levelKey(int scancode, Mouse& mouse, WindowPointer& pointer, LevelAsks& asks) {
    constexpr int cell = Game::kCellPx;
    if (isGiveUpKey(scancode)) asks.giveUp = true;
    switch (levelKeyOf(scancode)) {
        case LevelKey::Left: pointer.moveBy(-cell, 0); break;
        case LevelKey::Right: pointer.moveBy(cell, 0); break;
        case LevelKey::Up: pointer.moveBy(0, -cell); break;
        case LevelKey::Down: pointer.moveBy(0, cell); break;
        case LevelKey::Wall:
            mouse.pressAt(Mouse::kLeftPress, pointer.frameX(), pointer.frameY());
            break;
        case LevelKey::Turn:
            mouse.pressAt(Mouse::kRightPress, pointer.frameX(), pointer.frameY());
            break;
        case LevelKey::Pause: asks.pause = true; break;
        case LevelKey::None: break;
    }
}

// Takes the queued input into the level: presses go to the Mouse at their click point,
// keys as levelKey says. Stops after a pause or give-up, leaving later input queued.
void readLevelInput(Controls& controls, Mouse& mouse, WindowPointer& pointer, LevelAsks& asks) {
    InputEvent e;
    while (!asks.pause && !asks.giveUp && controls.next(&e)) {
        switch (e.kind) {
            case InputEvent::Kind::Press: mouse.pressAt(e.button, e.x, e.y); break;
            case InputEvent::Kind::Key: levelKey(e.scancode, mouse, pointer, asks); break;
            case InputEvent::Kind::FocusLost: asks.pause = true; break;
            case InputEvent::Kind::Close: asks.giveUp = true; break;
        }
    }
}

// Each failed try takes its picture out of the choice, so trying as many times as
// there are candidates finds a usable one whenever there is one.
std::unique_ptr<Game> buildLevel(int level, PictureChoice& choice) {
    return firstWithoutError<Game>(
        [level, &choice] {
            const std::string path = choice.pick();
            auto game = std::make_unique<Game>(level, Bitmap(path.c_str()));
            if (game->error()) choice.refuse(path);
            return game;
        },
        choice.size());
}

void drawInsult(InsultOverlay& overlay, Bitmap& backBuffer) {
    set_trans_blender(0, 0, 0, insultOpacity(overlay.countdown));
    const char* text = insults[overlay.index];
    Bitmap sprite(text_length(game_font, text), text_height(game_font));
    sprite.fill(Bitmap::kMaskColor);
    sprite.printf(0, 0, overlay.color, game_font, "%s", text);
    sprite.drawTrans(overlay.x, overlay.y, &backBuffer);
    --overlay.countdown;
}

// The sounds of what the steps since the last call did.
void playStepSounds(const GameEvents& events, Sounds& sounds) {
    if (events.wallsStarted) sounds.play(Sfx::WallStarts);
    if (events.halvesSolid) sounds.play(Sfx::HalfSolid);
    if (events.closedShare > 0) sounds.play(fillSfx(events.closedShare));
    if (events.halvesBroken) sounds.play(Sfx::LifeLost);
}

void showBanner(const char* text, Bitmap& screenSurface, Controls& controls) {
    Sounds& sounds = controls.sound();
    ScreenNote note;
    int ramp[kRampColors];
    buildBannerRamp(ramp);
    speed_counter = 0;
    int position = 0;
    int lastTick = 0;
    while (speed_counter < kBannerTicks) {
        vsync();
        screenSurface.printf(kBannerXPx, kBannerYPx, ramp[position], game_font, "%s", text);
        present();
        position = (position + 2) % kRampColors;
        if (!waitUntil([&] {
                controls.dropAll();
                note.update(sounds, screenSurface);
                return speed_counter != lastTick;
            }))
            return;
        lastTick = speed_counter;
    }
}
}  // namespace

int playGame(Player* player, Controls& controls) {
    Sounds& sounds = controls.sound();
    PictureChoice choice(gamePaths().pictureFolders());
    if (choice.pick().empty()) return 1;
    std::unique_ptr<Game> game = buildLevel(player->getLevel(), choice);
    if (!game) return 1;
    const int insultCount = countInsults(insults);

    WindowPointer pointer;
    PointerRestore pointerBack(pointer);
    Mouse mouse(gamePaths().dataFile("mice"), &pointer);
    Bitmap backBuffer(kScreenWidthPx, kScreenHeightPx);
    Bitmap& screenSurface = screenFrame();
    Bitmap playfield(backBuffer, kPlayfieldXPx, kPlayfieldYPx, kPlayfieldWidthPx,
                     kPlayfieldHeightPx);
    InsultOverlay overlay;
    const int background = Bitmap::makeColor(kBackgroundRgb);

    speed_counter = 0;
    if (!waitUntil([] { return speed_counter >= kStartDelayTicks; })) return 1;
    speed_counter = 0;
    time_left = kClockSecondsPerLevel * (player->getLevel() + 1);
    // Keys typed, presses made and focus lost before the level count for nothing in it.
    controls.dropAll();

    bool done = false;
    LevelAsks asks;
    while (!done) {
        if (asks.giveUp || closeRequested()) return 1;
        if (asks.pause) {
            game->Draw(&playfield);
            drawExtra(player, backBuffer, game->percentFilled());
            // Only the grid is dimmed: the status line below it stays readable.
            const Landscape* grid = game->getLandscape();
            Bitmap gridView(playfield, 0, 0, grid->getWidth(), grid->getHeight());
            if (!holdPaused(controls, backBuffer, gridView, background)) return 1;
            asks.pause = false;
            continue;
        }
        const bool insultShown = overlay.countdown >= 0;
        tryStartInsult(overlay, insultCount, game_font);
        if (!insultShown && overlay.countdown >= 0) sounds.play(Sfx::Insult);
        while (speed_counter > 0) {
            for (int step = 0; step < kStepsPerTick; ++step)
                if (game->runGame(&mouse, kPlayfieldXPx, kPlayfieldYPx)) player->incLives(-1);
            --speed_counter;
        }
        playStepSounds(game->takeEvents(), sounds);
        done = player->getLives() == 0 || game->percentFilled() > kFilledToWinPercent;

        game->Draw(&playfield);
        drawExtra(player, backBuffer, game->percentFilled());
        if (overlay.countdown >= 0) drawInsult(overlay, backBuffer);
        // The banner shows its own note over the last frame.
        if (!done) drawSoundNote(sounds, backBuffer);

        showComposed(backBuffer, background);

        waitUntil([&] {
            readLevelInput(controls, mouse, pointer, asks);
            return speed_counter != 0 || asks.pause || asks.giveUp;
        });
    }

    pointerBack.restore();
    showPointer(false);
    const LevelResult result =
        levelResult(player->getLives(), game->percentFilled(), time_left.load());
    player->incScore(result.bonus);
    sounds.play(player->getLives() == 0 ? Sfx::GameLost : Sfx::LevelWon);
    showBanner(result.text.c_str(), screenSurface, controls);
    return 0;
}
