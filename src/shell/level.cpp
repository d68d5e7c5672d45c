#include "shell/level.h"

#include <allegro.h>

#include <memory>
#include <optional>
#include <string>

#include "draw/bitmap.h"
#include "draw/font.h"
#include "draw/layout.h"
#include "files/paths.h"
#include "input/keymap.h"
#include "playfield/mouse.h"
#include "platform/clock.h"
#include "platform/inputsource.h"
#include "platform/pointer.h"
#include "platform/waiting.h"
#include "platform/window.h"
#include "shell/banner.h"
#include "shell/insults.h"
#include "shell/pause.h"
#include "shell/picturechoice.h"
#include "sound/soundnote.h"
#include "shell/status.h"
#include "shell/statustexts.h"

namespace {
constexpr int kStartDelayTicks = 15;
constexpr int kBannerTicks = 60;
constexpr int kBannerXPx = 100;
constexpr int kBannerYPx = 100;
constexpr int kFastestSpeed = 8;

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

// What was asked of the level since the last look.
struct LevelAsks {
    bool pause = false;
    bool stop = false;
};

// Who drives a level: the player at the controls, or a record being watched.
class LevelDriver {
public:
    virtual ~LevelDriver() = default;
    // Once the level shows, before its first tick.
    virtual void begin(GameRun&) {}
    // What the level is given at its next update tick.
    virtual void beforeTick(GameRun& run) = 0;
    // Takes the input since the last look; stops after a pause or a stop, leaving later
    // input queued.
    virtual void readInput(GameRun& run, LevelAsks& asks) = 0;
    virtual void paused(GameRun&) {}
    virtual void resumed(GameRun&) {}
    // Update ticks per tick of the clock.
    virtual int speed() const { return 1; }
    // Drawn over each frame, under the sound note.
    virtual void decorate(Bitmap&) {}
};

// The player at the controls: presses reach the playfield at their click point, the
// arrows move the pointer by one cell, Space and Tab press at the pointer as the
// buttons do, P and Pause pause, Escape and the close button give up; the level clock
// falls with the one-second timer.
class PlayerDriver : public LevelDriver {
public:
    explicit PlayerDriver(WindowPointer& pointer) : pointer(pointer) {}

    void begin(GameRun& run) override {
        setLevelClock(run.secondsLeft());
        seenClock = run.secondsLeft();
    }

    void beforeTick(GameRun& run) override {
        for (const int now = levelSecondsLeft(); seenClock > now; --seenClock) run.clockSecond();
    }

    void readInput(GameRun& run, LevelAsks& asks) override {
        InputEvent e;
        while (!asks.pause && !asks.stop && nextInput(&e)) {
            switch (e.kind) {
                case InputEvent::Kind::Press: run.press(e.button, e.x, e.y); break;
                case InputEvent::Kind::Key: key(e.scancode, run, asks); break;
                case InputEvent::Kind::FocusLost: asks.pause = true; break;
                case InputEvent::Kind::Close: asks.stop = true; break;
            }
        }
    }

    void paused(GameRun& run) override { run.pause(); }
    void resumed(GameRun& run) override { run.resume(); }

private:
    void key(int scancode, GameRun& run, LevelAsks& asks) {
        constexpr int cell = Game::kCellPx;
        if (isGiveUpKey(scancode)) asks.stop = true;
        switch (levelKeyOf(scancode)) {
            case LevelKey::Left: pointer.moveBy(-cell, 0); break;
            case LevelKey::Right: pointer.moveBy(cell, 0); break;
            case LevelKey::Up: pointer.moveBy(0, -cell); break;
            case LevelKey::Down: pointer.moveBy(0, cell); break;
            case LevelKey::Wall:
                run.press(Mouse::kLeftPress, pointer.frameX(), pointer.frameY());
                break;
            case LevelKey::Turn:
                run.press(Mouse::kRightPress, pointer.frameX(), pointer.frameY());
                break;
            case LevelKey::Pause: asks.pause = true; break;
            case LevelKey::None: break;
        }
    }

    WindowPointer& pointer;
    int seenClock = 0;
};

// A record being watched: the record gives the level its input; the watcher's keys
// pause, speed up and stop; the caption says whose game it is.
class WatchDriver : public LevelDriver {
public:
    explicit WatchDriver(Watching& watching) : watching(watching) {
        // While it plays by itself, M too only ends the show.
        if (watching.byItself) anyKeyEnds.emplace();
    }

    void beforeTick(GameRun& run) override { watching.playback.feed(run); }

    void readInput(GameRun& run, LevelAsks& asks) override {
        if (watching.playback.stalled(run)) {
            watching.fault = "the record ends before the game does";
            asks.stop = true;
            return;
        }
        InputEvent e;
        while (!asks.pause && !asks.stop && nextInput(&e)) {
            if (e.kind == InputEvent::Kind::Close) asks.stop = true;
            // Attract mode: any key or press only ends it.
            if (watching.byItself && (e.kind == InputEvent::Kind::Key ||
                                      e.kind == InputEvent::Kind::Press))
                asks.stop = true;
            if (asks.stop) watching.stopped = true;
            if (asks.stop || e.kind != InputEvent::Kind::Key) continue;
            switch (watchKeyOf(e.scancode)) {
                case WatchKey::Pause: asks.pause = true; break;
                case WatchKey::Faster:
                    watching.speed = watching.speed >= kFastestSpeed ? 1 : watching.speed * 2;
                    break;
                case WatchKey::Stop:
                    asks.stop = true;
                    watching.stopped = true;
                    break;
                case WatchKey::None: break;
            }
        }
    }

    int speed() const override { return watching.speed; }

    void decorate(Bitmap& frame) override {
        std::string tail = watching.byItself ? " - press a key" : "";
        if (watching.speed > 1) tail += " x" + std::to_string(watching.speed);
        const PlacedText caption =
            replayCaption(watching.playback.record().name, tail, game_font);
        frame.printf(caption.x, caption.y, caption.color, game_font, "%s", caption.text.c_str());
    }

private:
    Watching& watching;
    std::optional<TypingKeys> anyKeyEnds;
};

void drawInsult(InsultOverlay& overlay, Bitmap& frame) {
    set_trans_blender(0, 0, 0, insultOpacity(overlay.countdown));
    const char* text = insults[overlay.index];
    Bitmap sprite(text_length(game_font, text), text_height(game_font));
    sprite.fill(Bitmap::kMaskColor);
    sprite.printf(0, 0, overlay.color, game_font, "%s", text);
    sprite.drawTrans(overlay.x, overlay.y, &frame);
    --overlay.countdown;
}

// The sounds of what the steps since the last call did.
void playStepSounds(const GameEvents& events, Sounds& sounds) {
    if (events.wallsStarted) sounds.play(Sfx::WallStarts);
    if (events.halvesSolid) sounds.play(Sfx::HalfSolid);
    if (events.closedShare > 0) sounds.play(fillSfx(events.closedShare));
    if (events.halvesBroken) sounds.play(Sfx::LifeLost);
}

void showBanner(const char* text, Bitmap& screenSurface, Sounds& sounds) {
    ScreenNote note;
    int ramp[kRampColors];
    buildBannerRamp(ramp);
    dropTicks();
    int position = 0;
    int lastTick = 0;
    while (pendingTicks() < kBannerTicks) {
        vsync();
        screenSurface.printf(kBannerXPx, kBannerYPx, ramp[position], game_font, "%s", text);
        present();
        position = (position + 2) % kRampColors;
        if (!waitUntil([&] {
                dropInputs();
                note.update(sounds, screenSurface);
                return pendingTicks() != lastTick;
            }))
            return;
        lastTick = pendingTicks();
    }
}

// A level's frame, drawn whole on the window's frame itself, from the colour below up:
// nothing is copied on its way to the window.
class LevelFrame {
public:
    LevelFrame()
        : frame(screenFrame()),
          playfield(frame, kPlayfieldXPx, kPlayfieldYPx, kPlayfieldWidthPx, kPlayfieldHeightPx),
          insultCount(countInsults(insults)),
          background(Bitmap::makeColor(kBackgroundRgb)) {}

    // Now and then starts an insult, heard as it appears.
    void startInsults(Sounds& sounds) {
        const bool insultShown = overlay.countdown >= 0;
        tryStartInsult(overlay, insultCount, game_font);
        if (!insultShown && overlay.countdown >= 0) sounds.play(Sfx::Insult);
    }

    // Shows one frame of play: the level, a fading insult and, unless the level is
    // done (the banner shows its own), the sound note.
    void show(GameRun& run, LevelDriver& driver, Sounds& sounds, bool done) {
        draw(run, driver);
        if (overlay.countdown >= 0) drawInsult(overlay, frame);
        if (!done) drawSoundNote(sounds, frame);
        presentWithPointer();
        below = background;
    }

    // Holds the level paused over its frame until the player goes on (true) or gives up.
    bool holdPausedOver(GameRun& run, LevelDriver& driver) {
        draw(run, driver);
        // Only the grid is dimmed: the status line below it stays readable.
        const Landscape* grid = run.level().getLandscape();
        Bitmap gridView(playfield, 0, 0, grid->getWidth(), grid->getHeight());
        return holdPaused(gridView);
    }

private:
    void draw(GameRun& run, LevelDriver& driver) {
        frame.fill(below);
        run.level().Draw(&playfield);
        drawExtra(run.player(), frame, run.level().percentFilled(), run.secondsLeft());
        driver.decorate(frame);
    }

    Bitmap& frame;
    Bitmap playfield;
    InsultOverlay overlay;
    const int insultCount;
    const int background;
    // The level's first frame has black around the grid, the others its background.
    int below = 0;
};

// The short wait before a level starts; false when the window was closed meanwhile.
bool waitBeforeLevel() {
    dropTicks();
    if (!waitUntil([] { return pendingTicks() >= kStartDelayTicks; })) return false;
    dropTicks();
    return true;
}

// Runs the ticks the clock has counted since the last frame, each as many update ticks
// as the driver's speed. A level that ends mid-way through ticks a slow machine caught
// up on ends there.
void runPendingTicks(GameRun& run, LevelDriver& driver) {
    while (pendingTicks() > 0 && !run.levelOver()) {
        for (int i = 0; i < driver.speed() && !run.levelOver(); ++i) {
            driver.beforeTick(run);
            if (!run.levelOver()) run.tick();
        }
        takeTick();
    }
}

// Pauses the level until the player goes on (true) or gives up (false).
bool pauseLevel(GameRun& run, LevelDriver& driver, LevelFrame& view) {
    driver.paused(run);
    if (!view.holdPausedOver(run, driver)) return false;
    driver.resumed(run);
    return true;
}

// Waits for the next tick, or for the input to ask for a pause or a stop.
void waitForTick(GameRun& run, LevelDriver& driver, LevelAsks& asks) {
    waitUntil([&] {
        driver.readInput(run, asks);
        return pendingTicks() != 0 || asks.pause || asks.stop;
    });
}

// Runs the level that run has started, driven by driver, until it ends by its rules
// (true) or is stopped (false).
bool runLevel(GameRun& run, LevelDriver& driver, Sounds& sounds) {
    LevelFrame view;
    if (!waitBeforeLevel()) return false;
    driver.begin(run);
    // Keys typed, presses made and focus lost before the level count for nothing in it.
    dropInputs();

    LevelAsks asks;
    for (bool done = false; !done;) {
        if (asks.stop || closeRequested()) return false;
        if (asks.pause) {
            if (!pauseLevel(run, driver, view)) return false;
            asks.pause = false;
            continue;
        }
        view.startInsults(sounds);
        runPendingTicks(run, driver);
        if (run.givenUp()) return false;
        playStepSounds(run.takeEvents(), sounds);
        done = run.levelOver();
        view.show(run, driver, sounds, done);
        waitForTick(run, driver, asks);
    }
    return true;
}

// What follows a level that ended by its rules: the bonus, the sound and the banner.
// False when the game is over.
bool endLevel(GameRun& run, Sounds& sounds) {
    const LevelResult result = run.endLevel();
    sounds.play(run.player().getLives() == 0 ? Sfx::GameLost : Sfx::LevelWon);
    showBanner(result.text.c_str(), screenFrame(), sounds);
    return !run.gameOver();
}

// The level was stopped: the game ends with it.
bool stopLevel(GameRun& run) {
    run.giveUp();
    run.endLevel();
    return false;
}
}  // namespace

bool playLevel(GameRun& run, Sounds& sounds) {
    PictureChoice choice(gamePaths().pictureFolders());
    WindowPointer pointer;
    PointerRestore pointerBack(pointer);
    Mouse mouse(gamePaths().dataFile("mice"), &pointer);
    if (!run.startLevel(choice, mouse)) return false;
    choice.keepAsShown(run.level().getPicture());
    PlayerDriver driver(pointer);
    const bool ended = runLevel(run, driver, sounds);
    pointerBack.restore();
    if (!ended) return stopLevel(run);
    showPointer(false);
    return endLevel(run, sounds);
}

bool watchLevel(GameRun& run, Watching& watching, Sounds& sounds) {
    int width = 0, height = 0;
    // A game that ended because no picture could be used records no more levels.
    if (!watching.playback.nextPicture(&width, &height)) return false;
    PictureChoice choice(gamePaths().pictureFolders());
    WatchedPictures pictures(choice, width, height);
    Mouse mouse(gamePaths().dataFile("mice"));
    if (!run.startLevel(pictures, mouse) || !watching.playback.levelStarted(run)) {
        watching.fault = "level " + std::to_string(run.levelNumber()) + " starts unlike the record";
        return false;
    }
    showPointer(false);
    WatchDriver driver(watching);
    if (runLevel(run, driver, sounds)) return endLevel(run, sounds);
    if (run.givenUp()) {
        // The player of the record gave up here.
        run.endLevel();
    } else if (watching.fault.empty()) {
        watching.stopped = true;
    }
    return false;
}
