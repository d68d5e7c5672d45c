/*
 * Passes events from writer to reader through a ring of fixed size, without locks. push fills a
 * slot before its release store to written, and take copies the slot out before its release store
 * to taken; each side reads the other's counter with acquire, so neither touches a slot too early.
 */
#include "input/eventqueue.h"

bool InputQueue::record(int wentDown, int downNow, int x, int y) {
    const int pressed = wentDown & (kLeftBit | kRightBit);
    // With left held and right going down, wentDown is 2 and downNow 3; 3 & ~2 leaves 1, so no
    // press is queued. True then means that nothing was lost.
    if (pressed == 0 || (downNow & ~wentDown) != 0) return true;
    const int button = (pressed & kLeftBit) ? InputEvent::kLeft : InputEvent::kRight;
    return push(InputEvent::press(button, x, y));
}

bool InputQueue::push(const InputEvent& event) {
    const unsigned w = written.load(std::memory_order_relaxed);
    // The unsigned difference stays right when the counters wrap, and 64 divides their range, so
    // the slots still follow in order.
    if (w - taken.load(std::memory_order_acquire) >= kCapacity) return false;
    slots[w % kCapacity] = event;
    written.store(w + 1, std::memory_order_release);
    return true;
}

bool InputQueue::take(InputEvent* event, unsigned* index) {
    const unsigned t = taken.load(std::memory_order_relaxed);
    if (t == written.load(std::memory_order_acquire)) return false;
    *event = slots[t % kCapacity];
    if (index) *index = t;
    taken.store(t + 1, std::memory_order_release);
    return true;
}

void InputQueue::clear() {
    taken.store(written.load(std::memory_order_acquire), std::memory_order_release);
}
