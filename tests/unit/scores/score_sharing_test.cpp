// Several copies of the game sharing one score file: no copy ever loses a score
// that another saved, whatever it read before and whenever they save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "scores/score.h"

namespace {

std::vector<Entry> fileEntries(const std::string& path) {
    const std::string bytes = fileText(path);
    std::vector<Entry> entries;
    for (size_t at = 0; at + 260 <= bytes.size(); at += 260) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= std::uint32_t{static_cast<unsigned char>(bytes[at + 256 + i])} << (8 * i);
        entries.push_back({bytes.substr(at, bytes.find('\0', at) - at),
                           static_cast<std::int32_t>(bits)});
    }
    return entries;
}

bool contains(const std::vector<Entry>& entries, const Entry& e) {
    return std::find(entries.begin(), entries.end(), e) != entries.end();
}

}  // namespace

// A table read before another copy saved (a menu left open, a game being played)
// neither drops that score when it goes nor when it saves its own.
TEST(ScoreSharing, ATableReadEarlierKeepsWhatAnotherSavedSince) {
    struct Case {
        const char* name;
        bool earlierAdds;
    };
    for (const Case& c : {Case{"earlier table only goes", false}, Case{"earlier table adds", true}}) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "score.kvd";
        { Highscore first(path.c_str()); }
        {
            Highscore earlier(path.c_str());
            {
                Highscore later(path.c_str());
                later.addScore("Later", 500000);
            }
            if (c.earlierAdds) {
                earlier.addScore("Earlier", 450000);
                EXPECT_EQ(earlier.getScore(0), 500000) << "the table shows what was saved";
                EXPECT_EQ(earlier.getScore(1), 450000);
            }
        }
        const std::vector<Entry> entries = fileEntries(path);
        ASSERT_EQ(entries.size(), 10u);
        EXPECT_TRUE(contains(entries, {"Later", 500000}));
        EXPECT_EQ(contains(entries, {"Earlier", 450000}), c.earlierAdds);
        EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                                   [](const Entry& a, const Entry& b) { return a.score < b.score; }));
    }
}

// Processes released at the same moment each save a few scores, every one above the
// default table, ten in all: afterwards the file holds exactly those ten.
TEST(ScoreSharing, CopiesSavingAtTheSameMomentKeepEveryScore) {
    constexpr int kCopies = 5;
    constexpr int kScoresEach = 2;
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempFolder dir;
        const std::string path = dir / "score.kvd";
        const std::string err = dir / "err.txt";
        if (round % 2) {
            Highscore first(path.c_str());
        }
        int release[2];
        ASSERT_EQ(pipe(release), 0);
        std::vector<pid_t> children;
        for (int copy = 0; copy < kCopies; ++copy) {
            const pid_t pid = fork();
            if (pid == 0) {
                close(release[1]);
                redirectStderr(err + std::to_string(copy));
                char go;
                if (read(release[0], &go, 1) != 0) _exit(2);
                for (int k = 0; k < kScoresEach; ++k) {
                    Highscore table(path.c_str());
                    table.addScore(("Copy " + std::to_string(copy) + "." + std::to_string(k)).c_str(),
                                   1000000 + copy * 10 + k);
                }
                _exit(0);
            }
            children.push_back(pid);
        }
        close(release[0]);
        close(release[1]);  // every child reads the end of the pipe at once
        for (pid_t pid : children) {
            const int status = waitChild(pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        const std::vector<Entry> entries = fileEntries(path);
        ASSERT_EQ(entries.size(), 10u);
        for (int copy = 0; copy < kCopies; ++copy) {
            for (int k = 0; k < kScoresEach; ++k)
                EXPECT_TRUE(contains(entries, {"Copy " + std::to_string(copy) + "." +
                                                   std::to_string(k),
                                               1000000 + copy * 10 + k}))
                    << "copy " << copy << " score " << k;
            EXPECT_EQ(fileText(err + std::to_string(copy)), "");
        }
    }
}

// Two copies read the default table, then each saves a score, in either order: the
// file keeps the best ten of the default entries and both new ones, whichever copy
// saves last; a new entry that does not rank is dropped rather than put over one
// that does.
TEST(ScoreSharing, CopiesSavingInEitherOrderKeepEveryEntryThatRanks) {
    struct Case {
        const char* name;
        Entry first, second;
        bool firstKept, secondKept;
    };
    const Case cases[] = {
        {"both rank", {"Alice", 10000}, {"Bob", 7000}, true, true},
        {"both rank, the higher saved last", {"Alice", 7000}, {"Bob", 10000}, true, true},
        {"equal scores", {"Alice", 10000}, {"Bob", 10000}, true, true},
        {"a zero saved after a score", {"Alice", 2209}, {"Bob", 0}, true, false},
        {"a zero saved before a score", {"Bob", 0}, {"Alice", 2209}, false, true},
        {"one ranking below the other's", {"Alice", 2209}, {"Bob", 4000}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "score.kvd";
        { Highscore made(path.c_str()); }
        Highscore a(path.c_str());
        Highscore b(path.c_str());
        a.addScore(c.first.name.c_str(), c.first.score);
        b.addScore(c.second.name.c_str(), c.second.score);
        const std::vector<Entry> entries = fileEntries(path);
        EXPECT_EQ(contains(entries, c.first), c.firstKept);
        EXPECT_EQ(contains(entries, c.second), c.secondKept);
        std::vector<Entry> best = defaultEntries();
        best.push_back(c.first);
        best.push_back(c.second);
        best = bestFirst(best);
        best.resize(10);
        std::vector<int> scores, bestScores;
        for (const Entry& e : entries) scores.push_back(e.score);
        for (const Entry& e : lowestFirst(best)) bestScores.push_back(e.score);
        EXPECT_EQ(scores, bestScores);
        std::vector<Entry> shown = ranksOf(b);
        std::reverse(shown.begin(), shown.end());
        EXPECT_EQ(shown, entries) << "the last table shows the file";
    }
}

// A copy that gave up waiting for the lock saves while another is between its read
// and its write, with a table there or none yet: that write is called off, and the
// other table kept, to be merged.
TEST(ScoreSharing, AWriteAfterAnotherCopySavedSinceTheReadIsCalledOff) {
    for (const bool tableFirst : {true, false}) {
        SCOPED_TRACE(tableFirst ? "a table there" : "no table yet");
        TempFolder dir;
        const std::string path = dir / "score.kvd";
        if (tableFirst) Highscore made(path.c_str());
        ScoreRecord mine[ScoreFile::kFileRecords] = {};
        ScoreFile slow(path);
        EXPECT_EQ(slow.read(mine), tableFirst);
        {
            Highscore quick(path.c_str());
            quick.addScore("Quick", 300000);
        }
        const std::string saved = fileText(path);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(slow.write(mine));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(slow.changedMeanwhile());
        EXPECT_EQ(fileText(path), saved);
        EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"score.kvd"});

        ASSERT_TRUE(slow.read(mine));
        EXPECT_TRUE(slow.write(mine));
        EXPECT_FALSE(slow.changedMeanwhile());
        EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"score.kvd"});
    }
}

namespace {

// A copy of the game in a child: reads the table at path, says so on ready, then saves
// name with score once a byte comes on the pipe returned in go.
pid_t startCopy(const TempFolder& dir, const std::string& path, const char* name, int score,
                int ready, int* go) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[1]);
        redirectStderr(dir / (std::string(name) + ".err"));
        Highscore table(path.c_str());
        char byte = 'r';
        if (write(ready, &byte, 1) != 1 || read(pipeFds[0], &byte, 1) != 1) _exit(2);
        table.addScore(name, score);
        _exit(0);
    }
    close(pipeFds[0]);
    *go = pipeFds[1];
    return pid;
}

// Slow and Quick read the table; Slow saves and is stopped as soon as it is seen holding
// the lock; Quick saves meanwhile, after waiting out the lock; then Slow goes on. caught
// is false when Slow let go of the lock before the stop took hold (a fast disk): then
// both simply saved in turn.
void stallOneSave(const TempFolder& dir, const std::string& path, bool* caught) {
    *caught = false;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    int goSlow = -1, goQuick = -1;
    const pid_t slow = startCopy(dir, path, "Slow", 400000, ready[1], &goSlow);
    const pid_t quick = startCopy(dir, path, "Quick", 300000, ready[1], &goQuick);
    ASSERT_GT(slow, 0);
    ASSERT_GT(quick, 0);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const auto lockHeld = [folder] {
        if (flock(folder, LOCK_EX | LOCK_NB) != 0) return true;
        flock(folder, LOCK_UN);
        return false;
    };
    ASSERT_EQ(write(goSlow, "x", 1), 1);
    bool signalled = false;
    for (int tries = 0; tries < 1000000 && !signalled; ++tries)
        signalled = lockHeld() && kill(slow, SIGSTOP) == 0;
    int status = 0;
    ASSERT_EQ(waitpid(slow, &status, WUNTRACED), slow);
    *caught = WIFSTOPPED(status) && lockHeld();
    if (WIFSTOPPED(status) && !*caught) {
        kill(slow, SIGCONT);
        status = waitChild(slow);
    }
    ASSERT_EQ(write(goQuick, "x", 1), 1);
    const int quickStatus = waitChild(quick);
    EXPECT_TRUE(WIFEXITED(quickStatus) && WEXITSTATUS(quickStatus) == 0) << quickStatus;
    if (*caught) {
        kill(slow, SIGCONT);
        status = waitChild(slow);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int fd : {folder, goSlow, goQuick, ready[0], ready[1]}) close(fd);
}

}  // namespace

// A copy stopped in the middle of its save, the lock held, for longer than another
// waits for that lock (as on a disk that stalls): the other saves without the lock,
// and the stopped one, going on, merges that save rather than writing over it. The
// stop falls wherever the first copy is once it holds the lock, each round anew.
TEST(ScoreSharing, ACopyStalledWhileSavingMergesWhatAnotherSavedMeanwhile) {
    constexpr int kTries = 200;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        bool caught = false;
        for (int attempt = 0; attempt < kTries && !caught; ++attempt) {
            TempFolder dir;
            const std::string path = dir / "score.kvd";
            { Highscore made(path.c_str()); }
            stallOneSave(dir, path, &caught);
            if (HasFailure()) return;
            const std::vector<Entry> entries = fileEntries(path);
            EXPECT_TRUE(contains(entries, {"Slow", 400000}));
            EXPECT_TRUE(contains(entries, {"Quick", 300000}));
            EXPECT_EQ(fileText(dir / "Slow.err"), "");
            EXPECT_EQ(fileText(dir / "Quick.err"), "");
        }
        if (!caught) GTEST_SKIP() << "no copy could be stopped while it held the lock";
    }
}
