#include "screen_player.h"

#include "harness/wait.h"

#include <X11/keysym.h>

#include <cstdlib>

namespace {
constexpr int kPointerPx = 32;
// The game's pointer picture is drawn one pixel up and left of the pointer position:
// the library's default focus.
constexpr int kPointerFocusPx = 1;
// The click lands in the middle of the pointer picture.
constexpr int kClickOffsetPx = kPointerPx / 2;
constexpr int kBannerXPx = 100, kBannerYPx = 100;
// Above the playfield's first row of cells and right of the status line's texts.
constexpr int kParkXPx = 601, kParkYPx = 1;
// A bound for what the window shows a frame or two after a move or a click: a loaded
// machine gets the whole time, and the waits end as soon as the window shows the answer.
constexpr std::chrono::milliseconds kShowsTimeoutMs{5000};
// Each key is held for a while, and a cell's move may need twenty.
constexpr std::chrono::milliseconds kKeysInPlaceMs{8000};
const Rgb kHole{255, 0, 255};

bool fitsInWindow(const Image& sprite, int x, int y) {
    return x >= 0 && y >= 0 && x + sprite.width <= GameHarness::kWindowWidthPx &&
           y + sprite.height <= GameHarness::kWindowHeightPx;
}

// Whether every opaque pixel of the sprite shows with its top-left corner at (x, y).
bool spriteAt(const Image& window, const Image& sprite, int x, int y) {
    if (x < 0 || y < 0 || x + sprite.width > window.width || y + sprite.height > window.height)
        return false;
    for (int sy = 0; sy < sprite.height; ++sy)
        for (int sx = 0; sx < sprite.width; ++sx) {
            const Rgb c = sprite.at(sx, sy);
            if (c != kHole && !nearColor(window.at(x + sx, y + sy), c)) return false;
        }
    return true;
}
}  // namespace

std::optional<Banner> readBanner(const Image& window, const ScreenText& text) {
    if (const auto numbers =
            text.read(window, kBannerXPx, kBannerYPx, "Filled %d%% Time Left: %d Bonus: %d"))
        return Banner{false, *numbers};
    if (text.shows(window, kBannerXPx, kBannerYPx, "You lose!!!!!!")) return Banner{true, {}};
    return std::nullopt;
}

std::optional<StatusLine> readStatus(const Image& window, const ScreenText& text) {
    const int bottom = kStatusBottomPx - text.height();
    const auto lives = text.read(window, 1, 1, "Lives: %d", kGrey);
    const auto percent = text.read(window, 350, 1, "Percent Filled %d%% ", kGrey);
    const auto score = text.read(window, 1, bottom, "Score: %d", kWhite);
    if (!lives || !percent || !score) return std::nullopt;
    const int levelX = text.width("Score: " + std::to_string(score->front())) + 50;
    const auto levelTime = text.read(window, levelX, bottom, "Level: %d Time: %d  ", kWhite);
    if (!levelTime) return std::nullopt;
    return StatusLine{lives->front(), percent->front(), score->front(), levelTime->at(0),
                      levelTime->at(1)};
}

ScreenPlayer::ScreenPlayer(GameHarness& game, const GameFont& font, Input input)
    : game(game),
      input(input),
      text(font.get()),
      vertical(loadSprite(game.workDir() + "/mice/vert.bmp")),
      horizontal(loadSprite(game.workDir() + "/mice/hori.bmp")) {}

Point ScreenPlayer::aimAt(int col, int row) {
    return {PlayfieldView::kOriginXPx + col * PlayfieldView::kCellPx +
                PlayfieldView::kCellPx / 2 - kClickOffsetPx,
            PlayfieldView::kOriginYPx + row * PlayfieldView::kCellPx +
                PlayfieldView::kCellPx / 2 - kClickOffsetPx};
}

void ScreenPlayer::park() {
    if (input == Input::Pointer) game.moveTo(kParkXPx, kParkYPx);
}

bool ScreenPlayer::press(int button) {
    if (input == Input::Pointer) return game.pressButton(button);
    return game.pressKey(button == 1 ? XK_space : XK_Tab);
}

bool ScreenPlayer::parkedPointerShows(const Image& window, bool verticalShown) const {
    return spriteAt(window, verticalShown ? vertical : horizontal, kParkXPx - kPointerFocusPx,
                    kParkYPx - kPointerFocusPx);
}

std::optional<Point> ScreenPlayer::pointerIn(const Image& window, bool verticalShown) const {
    const Image& sprite = verticalShown ? vertical : horizontal;
    for (const Point at : {Point{kParkXPx, kParkYPx}, lastAim}) {
        const Point corner{at.x - kPointerFocusPx, at.y - kPointerFocusPx};
        if (spriteAt(window, sprite, corner.x, corner.y)) return corner;
    }
    return locateSprite(window, sprite);
}

PlayfieldView ScreenPlayer::readPlayfield(const Image& window) const {
    std::vector<char> hidden;
    for (bool verticalShown : {true, false}) {
        const std::optional<Point> at = pointerIn(window, verticalShown);
        if (!at) continue;
        const Image& sprite = verticalShown ? vertical : horizontal;
        hidden.assign(window.pixels.size(), 0);
        for (int y = 0; y < sprite.height; ++y)
            for (int x = 0; x < sprite.width; ++x)
                if (sprite.at(x, y) != kHole)
                    hidden[static_cast<size_t>(at->y + y) * window.width + at->x + x] = 1;
        break;
    }
    return PlayfieldView::read(window, hidden);
}

Image ScreenPlayer::frameAfterClick() {
    // The game reads the buttons between its ticks and takes a click at the next tick's
    // first step. The click was let go before the pointer moved away to park, so a frame
    // drawn after the parked pointer first showed, which the balls' move tells, comes
    // after the game took it. The level stops moving once it ends, so its banner, or a
    // window without a playfield, ends the wait too.
    Image shown;
    std::optional<std::vector<SeenBall>> ballsWhenParked;
    waitFor(
        [&] {
            Image window = game.capture();
            if (window.empty()) return true;
            const PlayfieldView view = readPlayfield(window);
            const bool levelOver = readBanner(window, text) || !view.found();
            // Until the pointer shows parked it may still cover the wall's start.
            if (!levelOver && input == Input::Pointer && !parkedPointerShows(window, true) &&
                !parkedPointerShows(window, false))
                return false;
            const bool answered = levelOver || !view.growing().empty() ||
                                  (ballsWhenParked && !sameBalls(view.balls(), *ballsWhenParked));
            if (!ballsWhenParked) ballsWhenParked = view.balls();
            if (answered) shown = std::move(window);
            return answered;
        },
        kShowsTimeoutMs);
    return shown;
}

Image ScreenPlayer::waitForWallToShow() {
    Image frame = frameAfterClick();
    if (frame.empty() || readPlayfield(frame).growing().empty()) return Image();
    return frame;
}

Image ScreenPlayer::pointAtByKeys(int col, int row, bool verticalShown) {
    const Image& sprite = verticalShown ? vertical : horizontal;
    Image shown;
    // Where the pointer shows, the keys that bring its click point into the cell, then
    // a look again: any point of the cell does.
    waitFor(
        [&] {
            Image window = game.capture();
            // The banner hides the pointer: the level is over, and the banner is for
            // the next look.
            if (readBanner(window, text)) return true;
            const std::optional<Point> corner = locateSprite(window, sprite);
            if (!corner) return false;
            const auto cellOf = [](int px, int origin) {
                const int offset = px - origin;
                return offset >= 0 ? offset / PlayfieldView::kCellPx
                                   : -1 - (-offset - 1) / PlayfieldView::kCellPx;
            };
            const int dx = col - cellOf(corner->x + kPointerFocusPx + kClickOffsetPx,
                                        PlayfieldView::kOriginXPx);
            const int dy = row - cellOf(corner->y + kPointerFocusPx + kClickOffsetPx,
                                        PlayfieldView::kOriginYPx);
            if (dx == 0 && dy == 0) {
                lastAim = {corner->x + kPointerFocusPx, corner->y + kPointerFocusPx};
                shown = std::move(window);
                return true;
            }
            // The level reads the arrows from the typed-key buffer: a tap each is enough,
            // and a far cell is reached well within the level's clock.
            for (int i = 0; i < std::abs(dx); ++i)
                game.pressKey(dx > 0 ? XK_Right : XK_Left, XClient::kTapMs);
            for (int i = 0; i < std::abs(dy); ++i)
                game.pressKey(dy > 0 ? XK_Down : XK_Up, XClient::kTapMs);
            return false;
        },
        kKeysInPlaceMs);
    return shown;
}

Image ScreenPlayer::pointAt(int col, int row, bool verticalShown) {
    if (input == Input::Keys) return pointAtByKeys(col, row, verticalShown);
    const Point aim = aimAt(col, row);
    lastAim = aim;
    Image shown;
    if (!game.moveTo(aim.x, aim.y)) return shown;
    const Image& sprite = verticalShown ? vertical : horizontal;
    // Cut by the window's edge, the picture never shows whole there.
    if (!fitsInWindow(sprite, aim.x - kPointerFocusPx, aim.y - kPointerFocusPx)) return shown;
    waitFor(
        [&] {
            Image window = game.capture();
            // Once the level is over the pointer has nothing to point at.
            if (window.empty() || readBanner(window, text)) return true;
            if (!spriteAt(window, sprite, aim.x - kPointerFocusPx, aim.y - kPointerFocusPx))
                return false;
            shown = std::move(window);
            return true;
        },
        kShowsTimeoutMs);
    return shown;
}

bool ScreenPlayer::clickCell(int col, int row, bool verticalShown) {
    const bool clicked = !pointAt(col, row, verticalShown).empty() && press(1);
    park();
    return clicked;
}

bool ScreenPlayer::tryWall(WallPlayer& player, const WallChoice& choice) {
    if (choice.vertical != player.pointerVertical()) {
        if (!press(3)) return false;
        player.pointerTurned();
    }
    const Image inPlace = pointAt(choice.col, choice.row, choice.vertical);
    const bool clicked = !inPlace.empty() && player.confirm(readPlayfield(inPlace), choice) &&
                         press(1);
    park();
    return clicked;
}

// Hitting needs no care: the wall only has to start where the ball will be.
void ScreenPlayer::hit(WallPlayer& player, const WallChoice& choice) {
    if (choice.vertical != player.pointerVertical()) {
        press(3);
        player.pointerTurned();
    }
    if (input == Input::Keys) {
        pointAtByKeys(choice.col, choice.row, choice.vertical);
    } else {
        lastAim = aimAt(choice.col, choice.row);
        game.moveTo(lastAim.x, lastAim.y);
    }
    press(1);
    park();
}

bool ScreenPlayer::playOnce(WallPlayer& player, LevelPlay& play, const FrameWatcher& watch,
                            std::optional<StartedWall>* clicked) {
    const Image window = game.capture();
    if (window.empty()) {
        play.end = LevelPlay::End::WindowGone;
        return false;
    }
    if (const std::optional<Banner> banner = readBanner(window, text)) {
        play.end = LevelPlay::End::Banner;
        play.banner = *banner;
        play.bannerFrame = window;
        return false;
    }
    const PlayfieldView view = readPlayfield(window);
    if (!view.found()) return true;
    if (watch) watch(window, view);
    const std::optional<WallChoice> choice = player.next(view);
    if (!choice) return true;
    if (player.aiming() == WallPlayer::Aim::Hit)
        hit(player, *choice);
    else if (!tryWall(player, *choice))
        return true;
    *clicked = StartedWall{*choice, waitForWallToShow()};
    return true;
}

std::optional<ScreenPlayer::StartedWall> ScreenPlayer::startWall(WallPlayer& player,
                                                                 std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    LevelPlay play;
    std::optional<StartedWall> started;
    while (std::chrono::steady_clock::now() < deadline && !started)
        if (!playOnce(player, play, nullptr, &started)) break;
    return started;
}

bool ScreenPlayer::waitForLevel(int level, std::chrono::milliseconds timeout) {
    return waitFor(
        [&] {
            const Image window = game.capture();
            const std::optional<StatusLine> status = readStatus(window, text);
            return status && status->level == level && !readBanner(window, text);
        },
        timeout);
}

LevelPlay ScreenPlayer::playLevel(int level, WallPlayer::Aim aim,
                                  std::chrono::milliseconds timeout, const FrameWatcher& watch) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    LevelPlay play;
    park();
    if (!waitForLevel(level, timeout)) return play;
    WallPlayer player(aim);
    player.newLevel(level);
    std::optional<StartedWall> started;
    while (std::chrono::steady_clock::now() < deadline)
        if (!playOnce(player, play, watch, &started)) break;
    return play;
}
