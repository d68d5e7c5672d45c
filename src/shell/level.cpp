#include "shell/level.h"

#include <allegro.h>

#include <memory>

#include "draw/bitmap.h"
#include "draw/mouse.h"
#include "playfield/game.h"
#include "shell/banner.h"
#include "shell/insults.h"
#include "shell/paths.h"
#include "shell/pictures.h"
#include "shell/retry.h"
#include "shell/startup.h"
#include "shell/status.h"
#include "shell/waiting.h"

namespace {
constexpr int kPlayfieldXPx = 30;
constexpr int kPlayfieldYPx = 30;
// Reaches the back buffer's right edge so the grid's last column of cells shows.
constexpr int kPlayfieldWidthPx = kScreenWidthPx - kPlayfieldXPx;
constexpr int kPlayfieldHeightPx = 460;
constexpr int kStepsPerTick = 5;
constexpr int kStartDelayTicks = 15;
constexpr int kBannerTicks = 60;
constexpr int kFilledToWinPercent = 79;
constexpr int kLevelBuildTries = 10;
// The level clock: 25 seconds plus 25 per level.
constexpr int kClockSecondsPerLevel = 25;
constexpr int kBannerXPx = 100;
constexpr int kBannerYPx = 100;

// Puts the library's pointer picture of before the level back when the level's
// objects go; made after the Mouse, it acts before the Mouse frees the picture in use.
class PointerRestore {
public:
    explicit PointerRestore(BITMAP* before) : saved(before) {}
    ~PointerRestore() { restore(); }
    PointerRestore(const PointerRestore&) = delete;
    PointerRestore& operator=(const PointerRestore&) = delete;
    void restore() { set_mouse_sprite(saved); }

private:
    BITMAP* saved;
};

std::unique_ptr<Game> buildLevel(int level) {
    return firstWithoutError<Game>(
        [level] {
            const Bitmap picture(getPicture());
            return std::make_unique<Game>(level, picture);
        },
        kLevelBuildTries);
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

void showBanner(const char* text, Bitmap& screenSurface) {
    int ramp[kRampColors];
    buildBannerRamp(ramp);
    speed_counter = 0;
    int position = 0;
    int lastTick = 0;
    while (speed_counter < kBannerTicks) {
        vsync();
        screenSurface.printf(kBannerXPx, kBannerYPx, ramp[position], game_font, "%s", text);
        position = (position + 2) % kRampColors;
        if (!waitUntil([lastTick] { return speed_counter != lastTick; })) return;
        lastTick = speed_counter;
    }
}
}  // namespace

int playGame(Player* player) {
    if (ustricmp(getPicture(), "") == 0) return 1;
    std::unique_ptr<Game> game = buildLevel(player->getLevel());
    if (!game) return 1;
    const int insultCount = countInsults(insults);

    BITMAP* const pointerBefore = mouse_sprite;
    Mouse mouse(gamePaths().dataFile("mice"));
    PointerRestore pointer(pointerBefore);
    Bitmap backBuffer(kScreenWidthPx, kScreenHeightPx);
    Bitmap screenSurface(screen);
    Bitmap playfield(backBuffer, kPlayfieldXPx, kPlayfieldYPx, kPlayfieldWidthPx,
                     kPlayfieldHeightPx);
    InsultOverlay overlay;

    speed_counter = 0;
    if (!waitUntil([] { return speed_counter >= kStartDelayTicks; })) return 1;
    speed_counter = 0;
    time_left = kClockSecondsPerLevel * (player->getLevel() + 1);

    bool done = false;
    while (!done) {
        if (key[KEY_ESC] || closeRequested()) return 1;
        tryStartInsult(overlay, insultCount, game_font);
        while (speed_counter > 0) {
            mouse.update();
            for (int step = 0; step < kStepsPerTick; ++step)
                if (game->runGame(&mouse, kPlayfieldXPx, kPlayfieldYPx)) player->incLives(-1);
            --speed_counter;
        }
        done = player->getLives() == 0 || game->percentFilled() > kFilledToWinPercent;

        game->Draw(&playfield);
        drawExtra(player, backBuffer, game->percentFilled());
        if (overlay.countdown >= 0) drawInsult(overlay, backBuffer);

        show_mouse(backBuffer.getBitmap());
        backBuffer.Blit(0, 0, &screenSurface);
        backBuffer.fill(Bitmap::makeColor(16, 16, 64));
        show_mouse(screen);

        waitUntil([&mouse] {
            mouse.update();
            return speed_counter != 0;
        });
    }

    pointer.restore();
    show_mouse(nullptr);
    const LevelResult result =
        levelResult(player->getLives(), game->percentFilled(), time_left.load());
    player->incScore(result.bonus);
    showBanner(result.text.c_str(), screenSurface);
    return 0;
}
