/*
 * Passes settings from save to one worker thread through a single slot, pending, which mutex
 * guards together with stopping. save fills the slot and wakes the worker; run empties it and
 * calls write.
 */
#include "files/settingssaver.h"

#include <utility>

SettingsSaver::SettingsSaver(std::function<void(const Settings&)> writeSettings)
    : write(std::move(writeSettings)), worker([this] { run(); }) {}

SettingsSaver::~SettingsSaver() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    worker.join();
}

void SettingsSaver::save(const Settings& settings) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        pending = settings;
    }
    wake.notify_one();
}

void SettingsSaver::run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return pending || stopping; });
        // pending is looked at before giving up, so settings still waiting when stopping is set
        // are written first.
        if (!pending) return;
        const Settings next = *std::exchange(pending, std::nullopt);
        // Unlocked while writing, so that save() never waits for the disk.
        lock.unlock();
        write(next);
        lock.lock();
    }
}
