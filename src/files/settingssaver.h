#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "files/settings.h"

// Writes the settings on a thread of its own, so that a slow disk (each save waits for
// the data and the folder to reach it) never holds a screen up: save() returns at
// once. The settings last given are the last written; those given before and not yet
// begun are skipped. The destructor waits until the last ones are written.
class SettingsSaver {
public:
    // write: called on the saver's thread, one call at a time.
    explicit SettingsSaver(std::function<void(const Settings&)> write);
    ~SettingsSaver();
    SettingsSaver(const SettingsSaver&) = delete;
    SettingsSaver& operator=(const SettingsSaver&) = delete;

    // Queues settings to be written, in place of any still waiting. Any thread.
    void save(const Settings& settings);

private:
    void run();

    std::function<void(const Settings&)> write;
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<Settings> pending;
    bool stopping = false;
    // Last: starts once everything it reads is there.
    std::thread worker;
};
