// Makes the game the menu plays by itself while nobody has kept one: seeded games played
// without a window by the wall planner on the game's own pictures, the best of them
// written as a record.
//
// usage: make_demo PICS_FOLDER MICE_FOLDER OUT_FILE VERSION
#include <allegro.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo/wallplanner.h"
#include "rules/gamerun.h"
#include "replay/recordfile.h"
#include "replay/recording.h"
#include "shell/picturechoice.h"

namespace {
constexpr std::uint32_t kSeedsTried = 24;
constexpr int kTicksPerSecond = 25;
// Enough levels to show the game grow, few enough that the show comes round again.
constexpr int kLastLevel = 5;
constexpr int kTicksBeforeGivingUpLast = 10 * kTicksPerSecond;
// The planner keeps this many ticks to spare, and risks a tick more for every two
// seconds it finds nothing safe.
constexpr double kSpareTicks = 4;
constexpr double kRiskTicksPerTick = 1.0 / 50;
// A level nobody could finish would make no show.
constexpr int kMaxTicksPerLevel = 400 * kTicksPerSecond;
constexpr const char* kPlayerName = "Demo";

// One game by the planner; true when it ended (it may not when no picture loads).
bool playDemo(GameRun& run, const std::string& pics, const std::string& mice) {
    while (!run.gameOver()) {
        PictureChoice pictures({pics});
        Mouse mouse(mice);
        if (!run.startLevel(pictures, mouse)) return false;
        int ticks = 0;
        int lastWall = 0;
        while (!run.levelOver()) {
            WallAim aim;
            const double spare = kSpareTicks - (ticks - lastWall) * kRiskTicksPerTick;
            const bool idle = !run.level().getFirst() && !run.level().getSecond();
            if (idle && chooseWall(run.level(), spare, &aim)) {
                if (aim.vertical != (mouse.getDir() == Mouse::kVertical))
                    run.press(Mouse::kRightPress, aim.x, aim.y);
                run.press(Mouse::kLeftPress, aim.x, aim.y);
                lastWall = ticks;
            }
            if ((run.levelNumber() == kLastLevel && ticks >= kTicksBeforeGivingUpLast) ||
                ticks >= kMaxTicksPerLevel)
                run.giveUp();
            if (run.levelOver()) break;
            if (ticks % kTicksPerSecond == kTicksPerSecond - 1) run.clockSecond();
            run.tick();
            ++ticks;
        }
        run.endLevel();
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_demo PICS_FOLDER MICE_FOLDER OUT_FILE VERSION\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "make_demo: cannot start the library\n");
        return 1;
    }
    loadpng_init();
    set_color_depth(16);
    // The window's channel order, so that pictures read as they do in the game.
    _rgb_r_shift_16 = 11;
    _rgb_g_shift_16 = 5;
    _rgb_b_shift_16 = 0;

    Record best;
    bool found = false;
    for (std::uint32_t seed = 1; seed <= kSeedsTried; ++seed) {
        GameRun run(seed);
        if (!playDemo(run, argv[1], argv[2]) || !recordable(run)) continue;
        if (!found || run.player().getScore() > best.score) {
            best = recordOf(run, argv[4], kPlayerName);
            found = true;
        }
    }
    if (!found) {
        std::fprintf(stderr, "make_demo: no game could be played on the pictures of %s\n", argv[1]);
        return 1;
    }
    std::string why;
    if (!writeRecordFile(argv[3], best, &why)) {
        std::fprintf(stderr, "make_demo: cannot write %s: %s\n", argv[3], why.c_str());
        return 1;
    }
    std::printf("make_demo: seed %llu, %d points, level %d, %zu inputs\n",
                static_cast<unsigned long long>(best.seed), best.score, best.level,
                best.inputs.size());
    return 0;
}
