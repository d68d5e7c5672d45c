#include "platform/inputsource.h"

#include <allegro.h>

#include <atomic>
#include <cstdint>
#include <utility>

#include "input/keymap.h"
#include "platform/wake.h"

// Last: Xlib defines None, a name of the key tables above.
#include <xalleg.h>

namespace {
// Written by the hooks below, under the library's display lock (in the library's input
// thread, or its timer thread at a tick), or by a signal handler; read by the main
// thread. This game builds for Linux only, where the library needs no
// memory locked for its callbacks.
InputQueue queue;
std::atomic<bool> close_asked{false};
std::atomic<int> toggles{0};
std::atomic<bool> f11_down{false};
// Presses of M since the main thread last looked, and how many TypingKeys live.
std::atomic<int> sound_switches{0};
std::atomic<int> typing{0};
// What M does; main thread only.
std::function<void()> switch_sound;
// Focus losses written before this place were dropped; main thread only.
unsigned focus_losses_from = 0;
bool close_told = false;
static_assert(std::atomic<bool>::is_always_lock_free, "set from signal handlers");
// Where the frame lies in the window, for the hooks: scale in the low 8 bits, then the
// origin's x and y in 28 bits each, so that one load gives all three of one moment.
std::atomic<std::uint64_t> frame_layout{1};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "read from an input callback");
constexpr std::uint64_t kOriginMask = (std::uint64_t(1) << 28) - 1;

// Press and release of every key, by scancode: only F11 is watched here, so that a key
// held down and repeating switches once.
void keyChanged(int scancode) {
    if (isFullScreenKey(scancode & 0x7F)) {
        const bool down = !(scancode & 0x80);
        if (down && !f11_down.exchange(true)) toggles.fetch_add(1, std::memory_order_relaxed);
        if (!down) f11_down.store(false);
    }
    wakeWaiters();
}

// Every key press with its character, as the library would buffer it: queued here
// instead, so that nothing reads the library's key buffer. The keys that mean the same
// on every screen stop here: F11 (above), and M unless a screen takes typed keys.
int keyTyped(int character, int* scancode) {
    if (isMuteKey(*scancode) && typing.load() == 0)
        sound_switches.fetch_add(1, std::memory_order_relaxed);
    else if (!isFullScreenKey(*scancode))
        queue.push(InputEvent::key(*scancode, character));
    wakeWaiters();
    *scancode = 0;
    return 0;
}

// Every change of a button, releases and the middle button too: they end or keep a hold.
constexpr int kButtonFlags = MOUSE_FLAG_LEFT_DOWN | MOUSE_FLAG_LEFT_UP | MOUSE_FLAG_RIGHT_DOWN |
                             MOUSE_FLAG_RIGHT_UP | MOUSE_FLAG_MIDDLE_DOWN | MOUSE_FLAG_MIDDLE_UP;

void pointerChanged(int flags) {
    int wentDown = 0;
    if (flags & MOUSE_FLAG_LEFT_DOWN) wentDown |= InputQueue::kLeftBit;
    if (flags & MOUSE_FLAG_RIGHT_DOWN) wentDown |= InputQueue::kRightBit;
    // The library sets mouse_b and the position before it calls us. The point goes in
    // frame pixels of the frame as the window shows it now, which a switch to full
    // screen may move before the press is read.
    if (flags & kButtonFlags) {
        const std::uint64_t v = frame_layout.load();
        const int scale = static_cast<int>(v & 0xFF);
        const int originX = static_cast<int>(v >> 8 & kOriginMask);
        const int originY = static_cast<int>(v >> 36 & kOriginMask);
        queue.record(wentDown, mouse_b, (mouse_x - originX) / scale, (mouse_y - originY) / scale);
    }
    wakeWaiters();
}

void closeButtonPressed() { requestClose(); }

// Notes in *found whether the X event is the player's (keys, buttons, the pointer,
// the focus, the close button); takes none from the queue.
Bool isPlayerInput(Display*, XEvent* event, XPointer found) {
    switch (event->type) {
        case KeyPress:
        case KeyRelease:
        case ButtonPress:
        case ButtonRelease:
        case MotionNotify:
        case FocusIn:
        case FocusOut:
        case ClientMessage:
            *reinterpret_cast<bool*>(found) = true;
            break;
        default:
            break;
    }
    return False;
}

void focusLost() {
    queue.push(InputEvent::of(InputEvent::Kind::FocusLost));
    wakeWaiters();
}
}  // namespace

void installInput() {
    keyboard_lowlevel_callback = keyChanged;
    keyboard_ucallback = keyTyped;
    mouse_callback = pointerChanged;
    set_close_button_callback(closeButtonPressed);
    set_display_switch_mode(SWITCH_BACKGROUND);
    set_display_switch_callback(SWITCH_OUT, focusLost);
}

void setInputFrame(const FrameLayout& layout) {
    frame_layout.store(std::uint64_t(layout.scale) | std::uint64_t(layout.originX) << 8 |
                       std::uint64_t(layout.originY) << 36);
}

bool nextInput(InputEvent* event) {
    if (close_asked.load() && !close_told) {
        close_told = true;
        *event = InputEvent::of(InputEvent::Kind::Close);
        return true;
    }
    unsigned index = 0;
    while (queue.take(event, &index)) {
        // The places wrap around: compared by their distance.
        if (event->kind == InputEvent::Kind::FocusLost &&
            static_cast<int>(index - focus_losses_from) < 0)
            continue;
        return true;
    }
    return false;
}

void takeWaitingInput() {
    XLOCK();
    bool input = false;
    if (_xwin.display && XEventsQueued(_xwin.display, QueuedAfterReading) > 0) {
        // Only the player's input is worth the library's round trip to the server: the
        // replies to drawing can wait for its own next look.
        XEvent unused;
        XCheckIfEvent(_xwin.display, &unused, isPlayerInput, reinterpret_cast<XPointer>(&input));
    }
    if (input) _xwin_handle_input();
    XUNLOCK();
}

void dropInputs() { queue.clear(); }

void dropFocusLosses() { focus_losses_from = queue.nextIndex(); }

bool closeRequested() { return close_asked.load(); }

void requestClose() {
    close_asked.store(true);
    wakeWaiters();
}

TypingKeys::TypingKeys() { typing.fetch_add(1); }
TypingKeys::~TypingKeys() { typing.fetch_sub(1); }

void onSoundKey(std::function<void()> switchSound) { switch_sound = std::move(switchSound); }

void serviceSoundKey() {
    for (int n = sound_switches.exchange(0, std::memory_order_relaxed); n > 0; --n)
        if (switch_sound) switch_sound();
}

int takeFullScreenToggles() { return toggles.exchange(0, std::memory_order_relaxed); }

void requestFullScreenToggle() { toggles.fetch_add(1, std::memory_order_relaxed); }

bool InputQueue::record(int wentDown, int downNow, int x, int y) {
    const int pressed = wentDown & kPressBits;
    bool queued = true;
    if (pressed != 0 && (downNow & ~wentDown & kPressBits) == 0 && !middleHolds) {
        const int button = (pressed & kLeftBit) ? InputEvent::kLeft : InputEvent::kRight;
        queued = push(InputEvent::press(button, x, y));
    }
    // The middle button down with a press held, or just let go of, holds it on; only
    // every button up at once ends that.
    if ((downNow & kMiddleBit) != 0 && ((lastDown | downNow) & kPressBits) != 0) middleHolds = true;
    if (downNow == 0) middleHolds = false;
    lastDown = downNow;
    return queued;
}

bool InputQueue::push(const InputEvent& event) {
    const unsigned w = written.load(std::memory_order_relaxed);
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
