#pragma once

// The measured operations of the playfield, shared by the benchmarks and the
// instruction-count driver so that both measure the same thing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One operation with its set-up. prepare() brings the state to where the operation
// starts and is not measured; run() is the operation.
class Scene {
public:
    virtual ~Scene() = default;
    virtual void prepare() {}
    virtual void run() = 0;
};

struct SceneEntry {
    std::string name;
    // False when prepare() does nothing, so a benchmark need not stop its clock for it.
    bool preparesEachRun;
    std::function<std::unique_ptr<Scene>()> make;
};

// Every scene, named "<what>/<case>".
const std::vector<SceneEntry>& scenes();

// Starts Allegro without a display in the game's 16-bit 5-6-5 layout and moves into the
// data folder so that the pointer pictures load. False when Allegro cannot start.
bool startBench();
