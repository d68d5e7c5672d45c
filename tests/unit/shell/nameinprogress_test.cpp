#include "shell/nameinprogress.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "files/paths.h"
#include "platform/signals.h"
#include "scores/file_helpers.h"

namespace {

constexpr int kScore = 777777;
constexpr const char* kTyped = "Typed so far";
constexpr const char* kEntered = "Entered";
constexpr const char* kLostLine = "enclose: the connection to the X server was lost\n";

// Where the main thread is when the display goes, in the order it gets there.
enum Moment { kTyping, kSaving, kSaved, kGone };
const char* const kMomentNames[] = {"typing", "saving", "saved", "gone"};
const int kDelaysUs[] = {0, 100, 1000};

// In a child process working in the current folder: name entry ends as the flow ends
// it, while another thread loses the display delayUs after the main thread reached
// moment. Never returns: the lost display ends the process.
[[noreturn]] void endNameEntryLosingTheDisplay(Moment moment, int delayUs) {
    std::atomic<int> reached{-1};
    std::thread loser([&] {
        while (reached.load() < moment) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        endForLostDisplay();
    });
    {
        Highscore table(scoreFileMade().c_str());
        auto naming = std::make_unique<NameInProgress>(kScore, std::nullopt);
        naming->typed(kTyped);
        reached = kTyping;
        reached = kSaving;
        naming->save(table, kEntered);
        reached = kSaved;
        naming.reset();
        reached = kGone;
    }
    loser.join();
    _exit(0);  // not reached
}

// The display lost at every moment around the end of name entry: the game ends as a
// lost display ends it, touches nothing freed (the sanitizer would say so on stderr),
// and the score is in the table once, under the name entered or typed so far.
TEST(NameInProgress, DisplayLostAroundTheEndOfNameEntry) {
    ASSERT_TRUE(gamePaths().userDir.empty()) << "the score file must lie in the working folder";
    for (const Moment moment : {kTyping, kSaving, kSaved, kGone}) {
        for (const int delayUs : kDelaysUs) {
            const std::string trial =
                std::string(kMomentNames[moment]) + " + " + std::to_string(delayUs) + " us";
            const TempFolder folder;
            const int status = runChild(folder / "stderr", [&] {
                if (chdir(folder.path().c_str()) != 0) return 2;
                endNameEntryLosingTheDisplay(moment, delayUs);
            });
            ASSERT_TRUE(WIFEXITED(status)) << trial;
            EXPECT_EQ(WEXITSTATUS(status), 1) << trial;
            ASSERT_EQ(fileText(folder / "stderr"), kLostLine) << trial;

            const std::string scorePath = folder / "score.kvd";
            const Highscore table(scorePath.c_str());
            std::vector<Entry> ours;
            for (const Entry& e : ranksOf(table))
                if (e.score == kScore) ours.push_back(e);
            ASSERT_EQ(ours.size(), 1u) << trial;
            if (moment == kGone)
                EXPECT_EQ(ours[0].name, kEntered) << trial;
            else
                EXPECT_TRUE(ours[0].name == kEntered || ours[0].name == kTyped) << trial;
        }
    }
}

}  // namespace
