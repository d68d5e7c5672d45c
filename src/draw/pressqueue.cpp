/*
 * Passes pointer presses from one thread to another through a fixed ring without locks. Each side
 * stores only its own counter, and its release store pairs with the other side's acquire load, so
 * a slot is filled before it is read.
 */
#include "draw/pressqueue.h"

bool PressRing::record(int wentDown, int downNow, int x, int y) {
    const int pressed = wentDown & (kLeftBit | kRightBit);
    // Buttons already held are downNow without wentDown: left (1) pressed while right is held
    // gives 3 & ~1 = 2, so nothing is queued, which is no failure.
    if (pressed == 0 || (downNow & ~wentDown) != 0) return true;
    const unsigned w = written.load(std::memory_order_relaxed);
    // The unsigned difference is still the number queued after the counters wrap.
    if (w - taken.load(std::memory_order_acquire) >= kCapacity) return false;
    slots[w % kCapacity] = {(pressed & kLeftBit) ? kPressLeft : kPressRight, x, y};
    written.store(w + 1, std::memory_order_release);
    return true;
}

bool PressRing::take(WindowPress* press) {
    const unsigned t = taken.load(std::memory_order_relaxed);
    if (t == written.load(std::memory_order_acquire)) return false;
    *press = slots[t % kCapacity];
    taken.store(t + 1, std::memory_order_release);
    return true;
}

void PressRing::clear() { taken.store(written.load(std::memory_order_acquire), std::memory_order_release); }

namespace {
PressRing presses;
std::atomic<bool> watched{false};
}  // namespace

PressRing& libraryPresses() { return presses; }
bool pressesWatched() { return watched.load(std::memory_order_relaxed); }
void setPressesWatched(bool watchedNow) { watched.store(watchedNow, std::memory_order_relaxed); }
