#include "rules/gamerun.h"

#include <cstdio>
#include <cstdlib>

#include "draw/layout.h"
#include "playfield/funcs.h"

namespace {
constexpr int kBannerBytes = 512;
}  // namespace

LevelResult levelResult(int lives, int percent, int secondsLeft) {
    if (lives < 1) return {"You lose!!!!!!", 0};
    const int t = secondsLeft < 0 ? 0 : secondsLeft;
    const int bonus = t * t;
    char text[kBannerBytes];
    std::snprintf(text, sizeof text, "Filled %d%% Time Left: %d Bonus: %d", percent, t, bonus);
    return {text, bonus};
}

bool finishLevel(Player& player, int result) {
    player.incLevel();
    if (player.getLives() != 0) player.incLives(1);
    return player.getLives() <= 0 || result != 0;
}

GameRun::GameRun(std::uint32_t seed) : playSeed(seed), gamer(kStartLives) { std::srand(seed); }

bool GameRun::startLevel(PictureSource& pictures, Mouse& levelMouse) {
    game.reset();
    mouse = &levelMouse;
    playedLevel = gamer.getLevel();
    abandoned = false;
    int tries = pictures.count();
    if (tries <= 0) return false;
    // The one draw of play; each failed try takes its picture out of the choice, so
    // trying on finds a usable one whenever there is one. No more tries than there were
    // candidates, whatever the source does with a refusal.
    for (int index = rnd(tries);; index = pictures.another()) {
        auto made = std::make_unique<Game>(playedLevel, pictures.load(index, playedLevel));
        if (!made->error()) {
            game = std::move(made);
            break;
        }
        pictures.refuse(index);
        if (--tries <= 0 || pictures.count() <= 0) return false;
    }
    seconds = kClockSecondsPerLevel * (playedLevel + 1);
    const Bitmap& picture = game->getPicture();
    log.push_back({tickCount, InputKind::kLevelStart, picture.getWidth(), picture.getHeight(),
                   playedLevel});
    return true;
}

void GameRun::note(InputKind kind, int x, int y) {
    // One past the limit marks the game as too long to keep; the log stops growing.
    if (log.size() <= kMaxLoggedInputs) log.push_back({tickCount, kind, x, y, 0});
}

// A level that is over takes nothing more: what the player does while its last frame
// shows must not reach the next one.
void GameRun::press(int button, int x, int y) {
    if (levelOver() || (button != Mouse::kLeftPress && button != Mouse::kRightPress)) return;
    const PointerEvent queued = mouse->pressAt(button, x, y);
    note(button == Mouse::kLeftPress ? InputKind::kLeftPress : InputKind::kRightPress, queued.x,
         queued.y);
}

void GameRun::pressAtClickPoint(int button, int x, int y) {
    if (levelOver() || (button != Mouse::kLeftPress && button != Mouse::kRightPress)) return;
    mouse->press({button, x, y});
    note(button == Mouse::kLeftPress ? InputKind::kLeftPress : InputKind::kRightPress, x, y);
}

void GameRun::clockSecond() {
    if (levelOver() || seconds <= 0) return;
    --seconds;
    note(InputKind::kClockSecond);
}

void GameRun::pause() {
    if (!levelOver()) note(InputKind::kPause);
}

void GameRun::resume() {
    if (!levelOver()) note(InputKind::kResume);
}

void GameRun::giveUp() {
    if (levelOver()) return;
    abandoned = true;
    note(InputKind::kGiveUp);
}

void GameRun::tick() {
    for (int step = 0; step < kStepsPerTick; ++step)
        if (game->runGame(mouse, kPlayfieldXPx, kPlayfieldYPx)) gamer.incLives(-1);
    ++tickCount;
}

bool GameRun::levelOver() const {
    return abandoned || gamer.getLives() == 0 || game->percentFilled() > kFilledToWinPercent;
}

bool GameRun::settled() const {
    return !game->getFirst() && !game->getSecond() && !mouse->hasWaitingPress();
}

LevelResult GameRun::endLevel() {
    LevelResult result{"", 0};
    if (!abandoned) {
        result = levelResult(gamer.getLives(), game->percentFilled(), seconds);
        gamer.incScore(result.bonus);
    }
    over = finishLevel(gamer, abandoned ? 1 : 0);
    return result;
}
