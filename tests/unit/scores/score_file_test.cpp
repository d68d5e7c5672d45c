// The score file under damage, refusal and sudden death: what lies there is never
// lost, and the file is always the old whole table or the new one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "file_helpers.h"
#include "scores/score.h"

namespace {

// Lowest first, as in the file: P0 with 1000 up to P9 with 10000. None of the names occurs in the
// default table, so a test can tell which entries came from the file.
std::vector<Entry> customEntries() {
    std::vector<Entry> entries;
    for (int i = 0; i < 10; ++i) entries.push_back({"P" + std::to_string(i), 1000 * (i + 1)});
    return entries;
}

// index counts in file order, so 0 is the lowest entry, the one a new high score pushes out.
std::vector<Entry> replaced(std::vector<Entry> entries, size_t index, const Entry& with) {
    entries[index] = with;
    return entries;
}

std::string keptNotice(const std::string& path, const std::string& kept) {
    return "enclose: " + path + " could not be read as a high-score table; kept it as " + kept + "\n";
}

// A folder for the score file inside a scratch folder that also holds a child's stderr.
struct Scratch {
    // Declared first because dir and err are built from it, and members are initialised in the
    // order of their declaration.
    TempFolder root;
    std::string dir = root / "s";
    std::string path = dir + "/score.kvd";
    std::string err = root / "err.txt";
    Scratch() {
        mkdir(dir.c_str(), 0755);
        // A child that gave up root has to pass through this folder to reach dir.
        chmod(root.path().c_str(), 0755);
    }
};

}  // namespace

TEST(ScoreFile, DamagedFileIsReadAsFarAsItGoesAndKeptAside) {
    const std::vector<Entry> custom = customEntries();
    const std::string whole = tableBytes(custom);
    // Bytes after the name's first zero are leftovers: reading skips them, and the next write
    // replaces them with zeros, as tableBytes expects.
    std::string staleBehindNames;
    for (const Entry& e : custom)
        staleBehindNames += recordBytes(e.name + '\0' + "old name", e.score);
    // Record 3 gets 256 letters and no end of string; its score of 4000 stays. The table keeps 255
    // of them, leaving one byte for the zero.
    std::string noZero = whole;
    noZero.replace(3 * 260, 256, std::string(256, 'A'));
    // INT_MAX and INT_MIN side by side catch a comparison made by subtraction, which would
    // overflow.
    const std::vector<Entry> unsorted = {{"max", INT_MAX}, {"min", INT_MIN}, {"a", -1}, {"b", 0},
                                         {"c", 9}, {"d", 8}, {"e", 7}, {"f", 6}, {"g", 5},
                                         {"h", 4}};
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Entry> table;  // in file order; sorted before comparing
        bool keptAside;
    };
    // Each whole record is kept, and each one missing is taken from the default table at the same
    // place. 390 bytes hold one record, so Ann replaces the default 0 and half of Bob is dropped;
    // 2599 bytes hold nine, so the tenth is the default 405000. Bytes past 2600 are ignored but
    // still count as damage.
    const Case cases[] = {
        {"empty file", "", defaultEntries(), true},
        {"one record and a half", recordBytes("Ann", 7) + recordBytes("Bob", 9).substr(0, 130),
         replaced(defaultEntries(), 0, {"Ann", 7}), true},
        {"one byte short", whole.substr(0, 2599), replaced(custom, 9, {"Yo mama", 405000}), true},
        {"one byte long", whole + "x", custom, true},
        {"two tables long", whole + tableBytes(defaultEntries()), custom, true},
        {"name without a zero byte", noZero, replaced(custom, 3, {std::string(255, 'A'), 4000}),
         true},
        {"stale bytes behind names", staleBehindNames, custom, false},
        {"unsorted extreme scores", tableBytes(unsorted), unsorted, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "score.kvd";
        writeFile(path, c.bytes);
        testing::internal::CaptureStderr();
        {
            const Highscore table(path.c_str());
            EXPECT_EQ(ranksOf(table), bestFirst(c.table));
            // Reading moves and writes nothing; the damaged bytes stay under their own name until
            // the table leaves its scope.
            EXPECT_EQ(firstDifference(fileText(path), c.bytes), "") << "untouched until written";
        }
        const std::string err = testing::internal::GetCapturedStderr();
        // By now the table has been written back, lowest first and with names padded by zeros,
        // even where the file was not damaged.
        EXPECT_EQ(firstDifference(fileText(path), tableBytes(lowestFirst(c.table))), "");
        if (c.keptAside) {
            EXPECT_EQ(err, keptNotice(path, path + ".bad"));
            EXPECT_EQ(firstDifference(fileText(path + ".bad"), c.bytes), "");
            EXPECT_EQ(listFolder(dir.path()),
                      (std::vector<std::string>{"score.kvd", "score.kvd.bad"}));
        } else {
            EXPECT_EQ(err, "");
            EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"score.kvd"});
        }
    }
}

TEST(ScoreFile, SomethingElseOfThatNameIsMovedAsideWhole) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::function<bool(const std::string&)> intact;
    };
    // None of these can be read as a table. A blocking open of a pipe that has no writer would
    // hang the test, and writing through the dangling link would make a file named nowhere, which
    // the folder listing below would show.
    const Case cases[] = {
        {"folder",
         [](const std::string& p) {
             mkdir(p.c_str(), 0755);
             writeFile(p + "/inside", "keep me");
         },
         [](const std::string& p) { return fileText(p + "/inside") == "keep me"; }},
        {"named pipe", [](const std::string& p) { mkfifo(p.c_str(), 0644); },
         [](const std::string& p) {
             struct stat st;
             return lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
         }},
        {"dangling link", [](const std::string& p) { ASSERT_EQ(symlink("nowhere", p.c_str()), 0); },
         [](const std::string& p) {
             char target[16] = {};
             return readlink(p.c_str(), target, sizeof target - 1) == 7 &&
                    std::string(target) == "nowhere";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "score.kvd";
        c.make(path);
        testing::internal::CaptureStderr();
        {
            const Highscore table(path.c_str());
            EXPECT_EQ(ranksOf(table), bestFirst(defaultEntries()));
            // Taken while the table is still alive: unlike a damaged regular file, something else
            // is moved and replaced during construction, not at the end of the scope.
            EXPECT_EQ(testing::internal::GetCapturedStderr(), keptNotice(path, path + ".bad"))
                << "the default table is written at once";
            EXPECT_EQ(firstDifference(fileText(path), tableBytes(defaultEntries())), "");
            EXPECT_TRUE(c.intact(path + ".bad"));
        }
        EXPECT_EQ(firstDifference(fileText(path), tableBytes(defaultEntries())), "");
        EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string>{"score.kvd", "score.kvd.bad"}));
    }
}

TEST(ScoreFile, KeptFilesNeverReplaceEachOther) {
    TempFolder dir;
    const std::string path = dir / "score.kvd";
    writeFile(path + ".bad", "first");
    // A folder takes a name just as a file does, so .bad and .bad1 are both in use and the next
    // free one is .bad2.
    mkdir((path + ".bad1").c_str(), 0755);
    writeFile(path, "third");
    testing::internal::CaptureStderr();
    { const Highscore table(path.c_str()); }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), keptNotice(path, path + ".bad2"));
    EXPECT_EQ(fileText(path + ".bad"), "first");
    EXPECT_EQ(fileText(path + ".bad2"), "third");
    EXPECT_EQ(firstDifference(fileText(path), tableBytes(defaultEntries())), "");
    EXPECT_EQ(listFolder(dir.path()),
              (std::vector<std::string>{"score.kvd", "score.kvd.bad", "score.kvd.bad1",
                                        "score.kvd.bad2"}));
}

// Root reads any file, so the table runs in a child that dropped its privileges.
TEST(ScoreFile, UnreadableFileIsKeptAsItWas) {
    Scratch s;
    // The child, no longer root, must be able to rename the table and create a new one here.
    chmod(s.dir.c_str(), 0777);
    const std::string original = tableBytes(customEntries());
    writeFile(s.path, original);
    chmod(s.path.c_str(), 0);
    const int status = runChild(s.err, [&] {
        // 77 marks a step that could not be set up, apart from 1 for a wrong table. The child
        // leaves by _exit and cannot skip the test itself, so the parent reads the status and
        // skips.
        if (!dropPrivileges()) return 77;
        const Highscore table(s.path.c_str());
        return ranksOf(table) == bestFirst(defaultEntries()) ? 0 : 1;
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop privileges";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(fileText(s.err), keptNotice(s.path, s.path + ".bad"));
    EXPECT_EQ(firstDifference(fileText(s.path + ".bad"), original), "");
    struct stat st;
    ASSERT_EQ(stat((s.path + ".bad").c_str(), &st), 0);
    // Mode 0 is carried along with the bytes, so the kept file is as unreadable as before.
    EXPECT_EQ(st.st_mode & 07777, 0u);
    EXPECT_EQ(firstDifference(fileText(s.path), tableBytes(defaultEntries())), "");
}

TEST(ScoreFile, UnwritableFileStaysAsItWasAndTheGameGoesOn) {
    struct Case {
        const char* name;
        std::function<void(const Scratch&)> prepare;
        // Runs after the fork, since dropped privileges or lowered limits would otherwise stay
        // with the test process.
        std::function<bool()> inChild;
    };
    const Case cases[] = {
        {"read-only folder", [](const Scratch&) {}, [] { return dropPrivileges(); }},
        {"read-only file", [](const Scratch& s) { chmod(s.path.c_str(), 0444); },
         [] { return true; }},
        {"disk full", [](const Scratch&) {},
         [] {
             // Writes past the limit fail with EFBIG, as on a full disk.
             signal(SIGXFSZ, SIG_IGN);
             // A table needs 2600 bytes, so the write cannot get past the fourth record, while the
             // one-line message still fits in the stderr file, which has the same limit.
             const rlimit limit{1000, 1000};
             return setrlimit(RLIMIT_FSIZE, &limit) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        const std::string original = tableBytes(customEntries());
        writeFile(s.path, original);
        c.prepare(s);
        // Taken after prepare and before the child; an equal listing afterwards means that a
        // failed save leaves neither a temporary file nor a .bad copy.
        const std::vector<std::string> before = listFolder(s.dir);
        const int status = runChild(s.err, [&] {
            if (!c.inChild()) return 77;
            Highscore table(s.path.c_str());
            table.addScore("New", 999999);
            const bool kept = table.getScore(0) == 999999 && std::string(table.getName(0)) == "New";
            return kept ? 0 : 1;
        });
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "cannot set up the child";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the table in memory keeps the new entry; status " << status;
        const std::string err = fileText(s.err);
        const std::string start = "enclose: Could not save the high scores to " + s.path + ": ";
        EXPECT_EQ(err.compare(0, start.size(), start), 0) << err;
        // One line in all, so a failure is not reported again when the table goes out of scope.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(!err.empty() && err.back() == '\n') << err;
        EXPECT_EQ(firstDifference(fileText(s.path), original), "");
        EXPECT_EQ(listFolder(s.dir), before);
    }
}

// A limit on file size kills the writer with SIGXFSZ at exactly that byte of the
// temporary file: the moment of death is chosen, not timed.
TEST(ScoreFile, WriterKilledAtAnyByteLeavesTheOldTable) {
    const std::string original = tableBytes(customEntries());
    // New takes the place of P0, the lowest, and sorts to the end of the file as the best.
    const std::string updated =
        tableBytes(lowestFirst(replaced(customEntries(), 0, {"New", 999999})));
    // The limits lie around the borders of the layout: 256 ends the first name, 260 the first
    // record, 1300 the fifth, and 2599 is one byte short. At 2600 the whole table fits, so the
    // child lives and the new table must be there.
    for (const rlim_t killedAt : {0, 1, 255, 256, 259, 260, 1300, 2599, 2600}) {
        SCOPED_TRACE("file size limit " + std::to_string(killedAt));
        Scratch s;
        writeFile(s.path, original);
        const int status = runChild(s.err, [&] {
            // SIGXFSZ dumps core by default; these intended deaths should leave no core file.
            const rlimit noCore{0, 0};
            const rlimit limit{killedAt, killedAt};
            if (setrlimit(RLIMIT_CORE, &noCore) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 77;
            Highscore table(s.path.c_str());
            table.addScore("New", 999999);
            return 0;
        });
        if (killedAt < 2600) {
            ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
            EXPECT_EQ(firstDifference(fileText(s.path), original), "");
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            EXPECT_EQ(firstDifference(fileText(s.path), updated), "");
        }
        // The next start must find nothing to complain of and also clear what the dead writer left
        // beside the table.
        testing::internal::CaptureStderr();
        { const Highscore next(s.path.c_str()); }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "")
            << "the file left behind is a whole table";
        EXPECT_EQ(listFolder(s.dir), std::vector<std::string>{"score.kvd"})
            << "a stale temporary file is reused";
    }
}

// A child adds "Run k" with 1000000 + k for k = 1, 2, ... and reports each finished
// addScore on a pipe. After a few reports the parent lets it go on for a while and
// kills it at whatever it is doing: writing, syncing, renaming or between files. The
// file must then be exactly the table after some run, at least the last reported one.
TEST(ScoreFile, WriterKilledAtAnyMomentLeavesAWholeTable) {
    // The table expected after so many runs: each pushes out the lowest entry, as 1000001 is above
    // the default best of 405000. After 3 runs, seven defaults and Run 1 to Run 3 remain; after
    // 12, the ten entries are Run 3 to Run 12.
    const auto tableAfter = [](std::int32_t runs) {
        std::vector<Entry> ascending;
        const std::vector<Entry> defaults = defaultEntries();
        const std::int32_t fromRuns = std::min(runs, 10);
        ascending.assign(defaults.begin() + fromRuns, defaults.end());
        for (std::int32_t k = runs - fromRuns + 1; k <= runs; ++k)
            ascending.push_back({"Run " + std::to_string(k), 1000000 + k});
        return tableBytes(ascending);
    };
    for (int i = 0; i < 40; ++i) {
        const int reportsAwaited = i % 3;
        // From 0 to about 23.5 ms; the second term shifts the delays off an even grid of 600 us.
        const auto delay = std::chrono::microseconds(600 * i + 37 * (i % 7));
        SCOPED_TRACE("killed " + std::to_string(delay.count()) + " us after run " +
                     std::to_string(reportsAwaited));
        Scratch s;
        writeFile(s.path, tableAfter(0));
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(reports[0]);
            redirectStderr(s.err);
            // No way out but the kill or a failed write, so the child does not run on into the
            // parent's part of the test.
            for (int k = 1;; ++k) {
                // A new table each round, so each run starts from the file that the one before
                // left.
                Highscore table(s.path.c_str());
                table.addScore(("Run " + std::to_string(k)).c_str(), 1000000 + k);
                const char done = 1;
                // Sent after addScore returns, while the table still exists: the new entry has to
                // be in the file by then, not just once the table is destroyed.
                if (write(reports[1], &done, 1) != 1) _exit(1);
            }
        }
        // With the parent's own write end open, read would not see the end of the pipe if the
        // child died early, and would wait for ever.
        close(reports[1]);
        int reported = 0;
        char done;
        while (reported < reportsAwaited && read(reports[0], &done, 1) == 1) ++reported;
        std::this_thread::sleep_for(delay);
        kill(pid, SIGKILL);
        const int status = waitChild(pid);
        close(reports[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        const std::string bytes = fileText(s.path);
        ASSERT_EQ(bytes.size(), 2600u);
        // The best entry is the last record, and its score starts at 9 * 260 + 256 = 2596, lowest
        // byte first.
        const auto best = static_cast<std::int32_t>(static_cast<unsigned char>(bytes[2596]) |
                                                    static_cast<unsigned char>(bytes[2597]) << 8 |
                                                    static_cast<unsigned char>(bytes[2598]) << 16 |
                                                    static_cast<unsigned char>(bytes[2599]) << 24);
        // 1000007 means that run 7 was saved; the default best of 405000 means that none was.
        const std::int32_t runs = best > 1000000 ? best - 1000000 : 0;
        // More is allowed, since the child goes on during the delay and may have saved a run it
        // had not yet reported.
        EXPECT_GE(runs, reported);
        EXPECT_EQ(firstDifference(bytes, tableAfter(runs)), "") << runs << " runs";
        EXPECT_EQ(fileText(s.err), "");
    }
}

// Only the temporary file's own name is ever written; whatever else lies under
// similar names neither blocks the save nor is written through.
TEST(ScoreFile, LeftoversUnderTemporaryNamesNeverBlockASave) {
    Scratch s;
    const std::string outside = s.root / "outside";
    writeFile(outside, "not a table");
    writeFile(s.path, tableBytes(customEntries()));
    mkdir((s.path + ".tmp").c_str(), 0755);
    // Linked, Stale1 and -other are all six characters behind .tmp. The plain file Stale1 goes,
    // the link stays although its name has the same form, and so does the name with a dash.
    ASSERT_EQ(symlink(outside.c_str(), (s.path + ".tmpLinked").c_str()), 0);
    writeFile(s.path + ".tmpStale1", "left by a copy killed while saving");
    writeFile(s.path + ".tmp-other", "not one of ours");
    testing::internal::CaptureStderr();
    {
        Highscore table(s.path.c_str());
        table.addScore("New", 999999);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(firstDifference(fileText(s.path),
                              tableBytes(lowestFirst(replaced(customEntries(), 0, {"New", 999999})))),
              "");
    EXPECT_EQ(fileText(outside), "not a table");
    EXPECT_EQ(listFolder(s.dir), (std::vector<std::string>{"score.kvd", "score.kvd.tmp",
                                                           "score.kvd.tmp-other",
                                                           "score.kvd.tmpLinked"}))
        << "only a stale temporary file of the table's own is removed";
}

TEST(ScoreFile, LinkIsWrittenThroughToItsTarget) {
    struct Case {
        const char* name;
        // Empty stands for the absolute path of the table, which is known only once the scratch
        // folder exists.
        const char* linkText;     // of score.kvd, in s.dir
        const char* secondLink;   // a link at "elsewhere/middle" to the table, or null
    };
    // A relative link counts from the folder it lies in: s.dir for score.kvd, elsewhere for
    // middle.
    const Case cases[] = {
        {"relative link", "../elsewhere/table.kvd", nullptr},
        {"absolute link", "", nullptr},
        {"link to a link", "../elsewhere/middle", "table.kvd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        const std::string elsewhere = s.root / "elsewhere";
        mkdir(elsewhere.c_str(), 0755);
        const std::string table = elsewhere + "/table.kvd";
        writeFile(table, tableBytes(customEntries()));
        // An unusual mode, so that a new file put in the table's place with default permissions
        // would show.
        chmod(table.c_str(), 0640);
        if (c.secondLink) {
            ASSERT_EQ(symlink(c.secondLink, (elsewhere + "/middle").c_str()), 0);
        }
        const std::string linkText = *c.linkText ? c.linkText : table;
        ASSERT_EQ(symlink(linkText.c_str(), s.path.c_str()), 0);
        testing::internal::CaptureStderr();
        {
            Highscore scores(s.path.c_str());
            EXPECT_EQ(ranksOf(scores), bestFirst(customEntries()));
            scores.addScore("New", 999999);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(firstDifference(fileText(table), tableBytes(lowestFirst(replaced(
                                                       customEntries(), 0, {"New", 999999})))),
                  "");
        char text[512] = {};
        // readlink fails on a plain file, so this also catches a save that replaced the link.
        ASSERT_GT(readlink(s.path.c_str(), text, sizeof text - 1), 0) << "still a link";
        EXPECT_EQ(std::string(text), linkText);
        struct stat st;
        ASSERT_EQ(stat(table.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << "the table keeps its permissions";
        EXPECT_EQ(listFolder(s.dir), std::vector<std::string>{"score.kvd"});
        EXPECT_EQ(listFolder(elsewhere).size(), c.secondLink ? 2u : 1u);
    }
}

// Root writes anywhere, so the table runs in a child that dropped its privileges.
// A folder of root's that the player cannot write takes no new file; a sticky one
// that anyone may write takes it, but keeps root's table from being replaced.
TEST(ScoreFile, FolderTakingNoNewFileGetsTheTableWrittenInPlace) {
    // 0755 refuses the creation of a file; 01777 allows it, but the sticky bit lets only the owner
    // of the file or folder, or root, rename over the table.
    for (const mode_t folderMode : {0755, 01777}) {
        SCOPED_TRACE(folderMode == 0755 ? "folder of root's" : "sticky folder");
        Scratch s;
        chmod(s.dir.c_str(), folderMode);
        writeFile(s.path, tableBytes(customEntries()));
        // Anyone may write the file itself, which leaves writing in place as the one way to save.
        chmod(s.path.c_str(), 0666);
        const int status = runChild(s.err, [&] {
            if (!dropPrivileges()) return 77;
            // The second table is a new object, so the notice has to be remembered beyond the life
            // of one table.
            for (int k = 1; k <= 2; ++k) {
                Highscore table(s.path.c_str());
                table.addScore(("New " + std::to_string(k)).c_str(), 999990 + k);
            }
            return 0;
        });
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop privileges";
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(fileText(s.err), "enclose: " + s.dir + " takes no new file; wrote the high scores into " + s.path +
                                       " in place instead\n")
            << "said once for the whole run";
        // The first save pushes out P0 with 1000, the second P1 with 2000.
        const std::vector<Entry> both =
            replaced(replaced(customEntries(), 0, {"New 1", 999991}), 1, {"New 2", 999992});
        EXPECT_EQ(firstDifference(fileText(s.path), tableBytes(lowestFirst(both))), "");
        EXPECT_EQ(listFolder(s.dir), std::vector<std::string>{"score.kvd"});
    }
}

// A file that can be neither replaced nor opened in place: the line names both causes,
// the one that sent the save in place first. A read lease held here makes the player's
// open without blocking fail at once, as a backup or indexing tool holding the file would.
TEST(ScoreFile, TableNeitherReplacedNorOpenedNamesBothCauses) {
    struct Case {
        const char* name;
        mode_t folderMode;
        std::function<std::string(const Scratch&)> firstCause;
    };
    const Case cases[] = {
        {"folder of root's", 0755,
         [](const Scratch& s) {
             return "cannot create a new file in " + s.dir + ": " + std::strerror(EACCES);
         }},
        {"sticky folder", 01777,
         [](const Scratch& s) {
             return "cannot replace " + s.path + " with a new file: " + std::strerror(EPERM);
         }},
    };
    // The lease's break is signalled to its holder, this process.
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    // SIGIO ends a process by default, so it is ignored while the lease is held. The old action is
    // put back before each skip, which returns at once, and at the end.
    sigaction(SIGIO, &ignore, &before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        chmod(s.dir.c_str(), c.folderMode);
        const std::string original = tableBytes(customEntries());
        writeFile(s.path, original);
        chmod(s.path.c_str(), 0666);
        // Read-only because a read lease is refused on a descriptor open for writing. It stays
        // open until the child has ended; closing it would drop the lease and let the child's open
        // succeed.
        const int held = open(s.path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        if (fcntl(held, F_SETLEASE, F_RDLCK) != 0) {
            close(held);
            sigaction(SIGIO, &before, nullptr);
            GTEST_SKIP() << "no leases here: " << std::strerror(errno);
        }
        const int status = runChild(s.err, [&] {
            if (!dropPrivileges()) return 77;
            Highscore table(s.path.c_str());
            table.addScore("New", 999999);
            // A second save that fails for the same reason; the expected stderr still holds one
            // line.
            table.addScore("Newer", 999998);
            return 0;
        });
        close(held);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
            sigaction(SIGIO, &before, nullptr);
            GTEST_SKIP() << "cannot drop privileges";
        }
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(fileText(s.err), "enclose: Could not save the high scores to " + s.path + ": " +
                                       c.firstCause(s) + "; nor open it in place: " +
                                       std::strerror(EWOULDBLOCK) + "\n");
        EXPECT_EQ(firstDifference(fileText(s.path), original), "");
        EXPECT_EQ(listFolder(s.dir), std::vector<std::string>{"score.kvd"});
    }
    sigaction(SIGIO, &before, nullptr);
}
