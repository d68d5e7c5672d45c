/*
 * Builds the harness that a test drives and gathers what the game left behind once the test has
 * failed. The harness stays in place even when its start fails, so the teardown can still print
 * what the game wrote.
 */
#include "harness/game_test.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

bool GameTest::launch(GameOptions options) {
    game_ = std::make_unique<GameHarness>(std::move(options));
    std::string error;
    if (game_->start(&error)) return true;
    ADD_FAILURE() << "cannot start the game: " << error;
    return false;
}

void GameTest::TearDown() {
    if (game_ && HasFailure()) {
        std::cout << "--- the game's stdout:\n"
                  << game_->stdoutText() << "--- the game's stderr:\n"
                  << game_->stderrText() << "---\n";
        if (game_->windowOpen()) {
            const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(test->test_suite_name()) + "." + test->name();
            // A parameterized test has slashes in its name, which a path would take for folders:
            // "All/Menu.Opens/0" becomes "All_Menu.Opens_0".
            std::replace(name.begin(), name.end(), '/', '_');
            std::filesystem::create_directories(ENCLOSE_E2E_ARTIFACTS);
            const std::string path = std::string(ENCLOSE_E2E_ARTIFACTS) + "/" + name + ".png";
            if (game_->screenshot(path)) std::cout << "screenshot: " << path << "\n";
        }
    }
    game_.reset();
}
