#include "files/settingssaver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "scores/file_helpers.h"

namespace {
Settings withScale(int scale) {
    Settings s;
    s.scale = scale;
    return s;
}

// A writer as slow as the test wants: each write waits until the test lets it go, and
// notes what it wrote.
class HeldWriter {
public:
    void write(const Settings& s) {
        std::unique_lock<std::mutex> lock(mutex);
        inside = true;
        changed.notify_all();
        // Bounded, so that a save() that waits for the writer fails the test, not hangs it.
        changed.wait_for(lock, std::chrono::seconds(30), [this] { return released; });
        written.push_back(s.scale);
        inside = false;
    }
    void waitUntilInside() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return inside; });
    }
    bool isInside() {
        const std::lock_guard<std::mutex> lock(mutex);
        return inside;
    }
    void release() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
    std::vector<int> writtenScales() {
        const std::lock_guard<std::mutex> lock(mutex);
        return written;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool released = false;
    std::vector<int> written;
};
}  // namespace

// A save on a disk that takes its time: the player's thread goes on while the write
// waits, the choices made meanwhile collapse into the last one, and nothing given is
// lost when the saver goes.
TEST(SettingsSaver, TheCallerNeverWaitsAndTheLastChoiceWins) {
    HeldWriter writer;
    {
        SettingsSaver saver([&writer](const Settings& s) { writer.write(s); });
        saver.save(withScale(1));
        writer.waitUntilInside();
        saver.save(withScale(2));
        saver.save(withScale(3));
        EXPECT_TRUE(writer.isInside()) << "save() returned only once the slow write ended";
        writer.release();
    }
    EXPECT_EQ(writer.writtenScales(), (std::vector<int>{1, 3}));
}

// Settings given just before the game ends reach the file before the saver is gone.
TEST(SettingsSaver, WhatIsGivenLastIsInTheFileAtExit) {
    TempFolder tmp;
    SettingsFile file(tmp / "cfg");
    Settings last;
    last.soundOff = true;
    last.scale = 2;
    last.fullScreen = true;
    {
        SettingsSaver saver([&file](const Settings& s) { file.save(s); });
        saver.save(Settings());
        saver.save(last);
    }
    std::ifstream in(file.path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), settingsText(last));
    EXPECT_EQ(file.load(), last);
}
