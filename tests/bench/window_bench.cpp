// What a player feels of the game, beside what the least program of the same library
// does (the floor program), each on an X server of the benchmark's own:
//
//   window_bench latency pause|turn|wall|hover SCALE SAMPLES GAME
//   window_bench latency floor-keyed|floor-flushing 1 SAMPLES FLOOR
//     ms from an input to the first drawing after which the window shows the answer
//   window_bench pacing SCALE SECONDS IDLE_SECONDS GAME FLOOR
//     the gaps between the window's updates over SECONDS of a level, beside the
//     presenting floor's; and the wake-ups of every thread, of the idle menu beside the
//     sleeping floor (IDLE_SECONDS) and of the level beside the presenting floor
//   window_bench startup SCALE TRIES GAME FLOOR
//     ms from starting the program to its first frame in its window: the game's menu
//     (New Game's caption drawn), beside the floor filling its window of the same size
//
// One line of figures per measure, "key=value" after the measure's name. Run from the
// repository's root (the game's data is there); needs Xvfb with XTest and XDamage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "bench_stage.h"
#include "figures.h"
#include "game_window.h"
#include "latency_cases.h"

namespace {
using std::chrono::milliseconds;

constexpr int kGapPx = 20;
constexpr milliseconds kSettleMs{1000};

const std::map<std::string, GameCase> kGameCases{
    {"pause", GameCase::Pause}, {"turn", GameCase::Turn}, {"wall", GameCase::Wall}, {"hover", GameCase::Hover}};

int usage() {
    std::fprintf(stderr,
                 "usage: window_bench latency pause|turn|wall|hover|floor-keyed|floor-flushing SCALE "
                 "SAMPLES PROGRAM\n"
                 "       window_bench pacing SCALE SECONDS IDLE_SECONDS GAME FLOOR\n"
                 "       window_bench startup SCALE TRIES GAME FLOOR\n");
    return 2;
}

int fail(const std::string& error) {
    std::fprintf(stderr, "window_bench: %s\n", stopAsked() ? "stopped" : error.c_str());
    return 1;
}

// A positive whole number, or 0.
int count(const char* text) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return *end || n <= 0 || n > 100000 ? 0 : static_cast<int>(n);
}

std::string absolute(const char* path) { return std::filesystem::absolute(path).string(); }

int latency(const std::string& name, int scale, int samples, const std::string& program) {
    const bool floor = name == "floor-keyed" || name == "floor-flushing";
    const auto gameCase = kGameCases.find(name);
    if (!floor && gameCase == kGameCases.end()) return usage();
    Stage stage;
    std::string error;
    // Room beside the window for the pointer to rest outside it.
    if (!stage.start(".", GameWindow::kFrameWidthPx * scale + kGapPx,
                     GameWindow::kFrameHeightPx * scale + kGapPx, &error))
        return fail(error);
    Latencies got;
    const bool ok = floor ? measureFloor(stage, program, name == "floor-flushing", samples, &got, &error)
                          : measureGame(stage, program, scale, gameCase->second, samples, &got, &error);
    if (!ok || stopAsked()) return fail(error);
    const Spread s = spreadOf(got.ms);
    std::printf("latency case=%s k=%d samples=%zu missed=%d min=%.1f median=%.1f p95=%.1f max=%.1f\n",
                name.c_str(), scale, got.ms.size(), got.missed, s.min, s.median, s.p95, s.max);
    return 0;
}

// Both kinds of switch of every thread of a process, read at one moment.
struct SwitchReading {
    explicit SwitchReading(pid_t pid)
        : slept(threadSwitches(pid, Switch::Slept)), preempted(threadSwitches(pid, Switch::Preempted)) {}
    ThreadSwitches slept, preempted;
};

// Both kinds added, thread by thread.
ThreadSwitches bothKinds(const SwitchReading& r) {
    ThreadSwitches sum = r.slept;
    for (const auto& [tid, n] : r.preempted) sum[tid] += n;
    return sum;
}

// A "wakeups" line (sleeps ended), a "preemptions" line and a "switches" line (both),
// per second, of each thread.
void printSwitches(const char* who, int scale, double seconds, const SwitchReading& before,
                   const SwitchReading& after) {
    const ThreadSwitches bothBefore = bothKinds(before), bothAfter = bothKinds(after);
    for (const auto& [measure, was, now] :
         {std::tuple{"wakeups", &before.slept, &after.slept},
          std::tuple{"preemptions", &before.preempted, &after.preempted},
          std::tuple{"switches", &bothBefore, &bothAfter}}) {
        std::printf("%s who=%s k=%d", measure, who, scale);
        for (const auto& [thread, rate] : switchesPerSecond(*was, *now, seconds)) {
            std::string key = thread;
            if (key.rfind("thread ", 0) == 0) key.erase(6, 1);
            std::printf(" %s=%.1f", key.c_str(), rate);
        }
        std::printf("\n");
    }
}

void printPacing(const char* who, int scale, const std::vector<double>& drawnAtMs) {
    const Pacing p = pacingOf(drawnAtMs);
    std::printf("pacing who=%s k=%d updates=%d mean=%.1f sd=%.1f over60=%d\n", who, scale, p.updates,
                p.meanMs, p.sdMs, p.longGaps);
}

int pacing(int scale, int seconds, int idleSeconds, const std::string& gameBinary,
           const std::string& floorBinary) {
    const int gameW = GameWindow::kFrameWidthPx * scale, gameH = GameWindow::kFrameHeightPx * scale;
    const int floorW = GameWindow::kFrameWidthPx, floorH = GameWindow::kFrameHeightPx;
    // The game at the corner, the two floors to its right, one above the other.
    const int floorX = gameW + kGapPx;
    Stage stage;
    std::string error;
    if (!stage.start(".", floorX + floorW + kGapPx, std::max(gameH, 2 * floorH + kGapPx) + kGapPx, &error))
        return fail(error);
    XProbe& x = stage.x();
    GameWindow game(stage, gameBinary, scale);
    if (!game.start(&error)) return fail(error);
    ChildProcess sleeping, presenting;
    if (!stage.launch(sleeping, {floorBinary, "sleeping"}, &error)) return fail(error);
    const Window sleepingWindow = stage.waitForWindow(sleeping, floorW, floorH, {game.window()});
    if (!stage.launch(presenting, {floorBinary, "presenting"}, &error)) return fail(error);
    const Window presentingWindow =
        stage.waitForWindow(presenting, floorW, floorH, {game.window(), sleepingWindow});
    if (!sleepingWindow || !presentingWindow) return fail("the floor shows no window");
    x.place(sleepingWindow, floorX, 0);
    x.place(presentingWindow, floorX, floorH + kGapPx);
    x.moveAside();

    rest(kSettleMs);
    const SwitchReading menuBefore(game.pid());
    const SwitchReading sleepingBefore(sleeping.pid());
    rest(milliseconds(idleSeconds * 1000));
    printSwitches("menu", scale, idleSeconds, menuBefore, SwitchReading(game.pid()));
    printSwitches("floor-sleeping", scale, idleSeconds, sleepingBefore, SwitchReading(sleeping.pid()));

    if (!game.startLevel()) return fail("no level starts at scale " + std::to_string(scale));
    x.moveAside();
    rest(kSettleMs);
    if (!x.watch({game.window(), presentingWindow})) return fail("cannot watch the windows");
    std::vector<double> levelDrawn, floorDrawn;
    const SwitchReading levelBefore(game.pid());
    const SwitchReading presentingBefore(presenting.pid());
    const auto start = BenchClock::now();
    const auto end = start + milliseconds(seconds * 1000);
    Window where = 0;
    while (const auto drawn = x.nextDrawing({}, end, &where))
        (where == game.window() ? levelDrawn : floorDrawn)
            .push_back(std::chrono::duration<double, std::milli>(*drawn - start).count());
    if (stopAsked()) return fail("");
    printPacing("level", scale, levelDrawn);
    printPacing("floor-presenting", scale, floorDrawn);
    printSwitches("level", scale, seconds, levelBefore, SwitchReading(game.pid()));
    printSwitches("floor-presenting", scale, seconds, presentingBefore, SwitchReading(presenting.pid()));
    return game.running() ? 0 : fail("the game ended during the level");
}
// ms from launching argv to the first time area of its width by height window shows
// a pixel near ink; nothing when it does not within 10 s.
std::optional<double> firstFrameMs(Stage& stage, const std::vector<std::string>& argv, int width,
                                   int height, const Area& area, const Rgb& ink,
                                   std::string* error) {
    ChildProcess program;
    const auto start = BenchClock::now();
    if (!stage.launch(program, argv, error)) return std::nullopt;
    XProbe& x = stage.x();
    Window window = 0;
    std::optional<double> ms;
    // Looked at every millisecond: the figure is known to within one.
    waitUntil(
        [&] {
            if (!window) window = x.findTopLevel(width, height);
            if (!window) return false;
            if (countNear(x.read(window, area), ink) == 0) return false;
            ms = std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
            return true;
        },
        std::chrono::milliseconds(10000), std::chrono::milliseconds(1));
    program.stop(std::chrono::milliseconds(2000));
    if (!ms) *error = "no first frame from " + argv[0];
    return ms;
}

int startup(int scale, int tries, const std::string& gameBinary, const std::string& floorBinary) {
    const int w = GameWindow::kFrameWidthPx * scale, h = GameWindow::kFrameHeightPx * scale;
    Stage stage;
    std::string error;
    if (!stage.start(".", w + kGapPx, h + kGapPx, &error)) return fail(error);
    const Area caption{GameWindow::kNewGameCaption.x * scale, GameWindow::kNewGameCaption.y * scale,
                       GameWindow::kNewGameCaption.w * scale, GameWindow::kNewGameCaption.h * scale};
    std::vector<double> game, floor;
    // Taken in turns, so that a busy moment of the machine falls on both alike.
    for (int i = 0; i < tries && !stopAsked(); ++i) {
        const auto g = firstFrameMs(stage, {gameBinary, "--scale", std::to_string(scale), "--mute"},
                                    w, h, caption, rgbOf(kButtonRgb), &error);
        const auto f = firstFrameMs(stage, {floorBinary, "sleeping", std::to_string(scale)}, w, h,
                                    {0, 0, 16, 16}, Rgb{255, 255, 255}, &error);
        if (!g || !f) return fail(error);
        game.push_back(*g);
        floor.push_back(*f);
    }
    if (stopAsked()) return fail("");
    for (const auto& [who, ms] : {std::pair{"game", &game}, std::pair{"floor", &floor}}) {
        const Spread s = spreadOf(*ms);
        std::printf("startup who=%s k=%d tries=%zu min=%.1f median=%.1f max=%.1f\n", who, scale,
                    ms->size(), s.min, s.median, s.max);
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    catchStops();
    // Figures go out as they come, whoever reads them.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc == 6 && std::strcmp(argv[1], "latency") == 0) {
        const int scale = count(argv[3]), samples = count(argv[4]);
        if (!scale || !samples) return usage();
        return latency(argv[2], scale, samples, absolute(argv[5]));
    }
    if (argc == 7 && std::strcmp(argv[1], "pacing") == 0) {
        const int scale = count(argv[2]), seconds = count(argv[3]), idle = count(argv[4]);
        if (!scale || !seconds || !idle) return usage();
        return pacing(scale, seconds, idle, absolute(argv[5]), absolute(argv[6]));
    }
    if (argc == 6 && std::strcmp(argv[1], "startup") == 0) {
        const int scale = count(argv[2]), tries = count(argv[3]);
        if (!scale || !tries) return usage();
        return startup(scale, tries, absolute(argv[4]), absolute(argv[5]));
    }
    return usage();
}
