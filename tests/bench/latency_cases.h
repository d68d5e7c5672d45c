#pragma once

#include <string>
#include <vector>

#include "bench_stage.h"

// What a latency sample times: from an input the X server took to the first drawing on
// the window after which the region that must answer shows the answer.
enum class GameCase {
    Pause,  // P in a level: the grid dims
    Turn,   // the right button in a level: the pointer's picture turns
    Wall,   // the left button on an empty cell: the first pixels of the wall
    Hover,  // the pointer comes onto New Game in the menu: its caption lights
};

// The samples of one case (ms), and how many inputs had no answer within a second.
struct Latencies {
    std::vector<double> ms;
    int missed = 0;
};

// Takes samples of the case from the game binary at scale on the stage. False with a
// reason when the game cannot be brought to the case.
bool measureGame(Stage& stage, const std::string& binary, int scale, GameCase which, int samples,
                 Latencies* out, std::string* error);
// The same for a key on the floor program in its keyed mode, flushing or not.
bool measureFloor(Stage& stage, const std::string& binary, bool flushing, int samples,
                  Latencies* out, std::string* error);
