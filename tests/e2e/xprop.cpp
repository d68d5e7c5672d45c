/*
 * Runs xprop as a child process with its output sent to a file in scratchDir, and reads that file
 * back only after xprop exits with code 0.
 */
#include "xprop.h"

#include "harness/child_process.h"
#include "harness/files.h"

#include <chrono>
#include <vector>

std::string windowIdentity(const std::string& display, WindowId window,
                           const std::string& scratchDir) {
    ChildProcess xprop;
    SpawnOptions options;
    options.argv = {"xprop", "-display", display, "-id", std::to_string(window),
                    "WM_CLASS", "WM_NAME", "_NET_WM_ICON"};
    // No DISPLAY is needed here, as -display already names the server.
    options.env = {"PATH=/usr/bin:/bin"};
    options.stdoutPath = scratchDir + "/xprop.txt";
    std::string error;
    if (!xprop.start(options, &error)) return "";
    const ExitStatus status = xprop.waitForExit(std::chrono::seconds(15));
    if (status.kind != ExitStatus::Kind::Exited || status.code != 0) return "";
    return fileText(options.stdoutPath);
}
