// The harness's process handling, on small shell commands: how a child ended is
// what the game tests judge by.
#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/wait.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace {

// True while the process exists and is not just a zombie waiting to be reaped.
bool alive(pid_t pid) {
    // The stat line begins with the pid, the name in parentheses and a state letter, as in "1234
    // (sleep) S". The name is read as one word, so it must hold no space. Once the process is gone
    // the file does not open, the reads fail and the result is false.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidField, name, state;
    return stat >> pidField >> name >> state && state != "Z";
}

SpawnOptions shell(const std::string& command) {
    SpawnOptions options;
    options.argv = {"sh", "-c", command};
    options.env = {"PATH=/usr/bin:/bin"};
    return options;
}

}  // namespace

struct EndCase {
    const char* name;
    const char* command;
    const char* expected;
};

TEST(ChildProcess, ReportsHowTheChildEnded) {
    // The crash cases signal $$, the shell itself, so the signal ends the child and not a process
    // below it; ulimit -c 0 keeps it from leaving a core file.
    const EndCase cases[] = {
        {"success", "exit 0", "exit code 0"},
        {"failure", "exit 3", "exit code 3"},
        {"crash", "ulimit -c 0; kill -SEGV $$", "killed by signal 11 (Segmentation fault)"},
        {"abort", "ulimit -c 0; kill -ABRT $$", "killed by signal 6 (Aborted)"},
    };
    for (const EndCase& c : cases) {
        ChildProcess child;
        std::string error;
        ASSERT_TRUE(child.start(shell(c.command), &error)) << c.name << ": " << error;
        EXPECT_EQ(child.waitForExit(std::chrono::seconds(10)).describe(), c.expected) << c.name;
    }
}

TEST(ChildProcess, RunsInItsFolderWithItsOutputKept) {
    const std::string base = ::testing::TempDir() + "enclose_child_" + std::to_string(getpid());
    // One command writes different text to each stream, so swapped or merged outputs would show.
    SpawnOptions options = shell("pwd; echo \"$GREETING\" >&2");
    options.env.push_back("GREETING=hello");
    options.workDir = "/usr";
    options.stdoutPath = base + "_out.txt";
    options.stderrPath = base + "_err.txt";
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start(options, &error)) << error;
    EXPECT_EQ(child.waitForExit(std::chrono::seconds(10)).describe(), "exit code 0");
    EXPECT_EQ(fileText(options.stdoutPath), "/usr\n");
    EXPECT_EQ(fileText(options.stderrPath), "hello\n");
    std::remove(options.stdoutPath.c_str());
    std::remove(options.stderrPath.c_str());
}

TEST(ChildProcess, StopEndsTheWholeGroup) {
    // The shell starts a grandchild; stopping the child must end both.
    const std::string pidFile =
        ::testing::TempDir() + "enclose_grandchild_" + std::to_string(getpid());
    ChildProcess child;
    std::string error;
    // The wait keeps the shell running beside its background sleep; without it the shell would
    // exit at once and there would be no running child to stop.
    ASSERT_TRUE(child.start(shell("sleep 60 & echo $! > " + pidFile + "; wait"), &error)) << error;
    EXPECT_EQ(child.waitForExit(std::chrono::milliseconds(200)).describe(), "still running");
    pid_t grandchild = 0;
    // The redirection creates the file before echo fills it, so an empty file is possible: the
    // read then fails and is tried again.
    ASSERT_TRUE(waitFor(
        [&] {
            std::ifstream in(pidFile);
            return static_cast<bool>(in >> grandchild);
        },
        std::chrono::seconds(10)));
    std::remove(pidFile.c_str());
    // Without this check a grandchild that never ran would pass the last expectation too.
    ASSERT_TRUE(alive(grandchild));
    EXPECT_EQ(child.stop(std::chrono::seconds(5)).describe(), "killed by signal 15 (Terminated)");
    EXPECT_FALSE(child.started());
    // The grandchild is not this process's to reap, and its end may show a little after the
    // shell's, hence the polling; a zombie counts as ended.
    EXPECT_TRUE(waitFor([&] { return !alive(grandchild); }, std::chrono::seconds(5)));
}

TEST(ChildProcess, MissingProgramGivesAReason) {
    SpawnOptions options;
    options.argv = {"no-such-program-here"};
    options.env = {"PATH=/usr/bin:/bin"};
    ChildProcess child;
    std::string error;
    // The start itself must fail here, not give a child that exits with an error later.
    EXPECT_FALSE(child.start(options, &error));
    EXPECT_NE(error.find("no-such-program-here"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}
