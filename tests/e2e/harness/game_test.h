#pragma once

#include "harness/game_harness.h"

#include <gtest/gtest.h>

#include <memory>

// Base of the end-to-end tests. When a test fails, the game's output is printed
// and a screenshot of its window, if still open, is saved under the build's
// e2e-artifacts folder, named after the test.
class GameTest : public ::testing::Test {
protected:
    // Starts the game; on failure adds a test failure with the reason.
    bool launch(GameOptions options = {});
    GameHarness& game() { return *game_; }
    void TearDown() override;

private:
    std::unique_ptr<GameHarness> game_;
};
