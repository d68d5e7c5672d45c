#include "platform/inputsource.h"

#include <allegro.h>

#include <atomic>
#include <cstdint>
#include <utility>

#include "input/keymap.h"
#include "platform/wake.h"

// Last: Xlib defines None, a name of the key tables above.
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <xalleg.h>

namespace {
// Written by the hooks below, under the library's display lock (in the library's input
// thread, or its timer thread at a tick), or by a signal handler; read by the main
// thread. This game builds for Linux only, where the library needs no
// memory locked for its callbacks.
InputQueue queue;
std::atomic<bool> close_asked{false};
std::atomic<int> toggles{0};
// F11 is down since the press that counted. The library also lets go of every key when
// the window loses the focus, as it does whenever it opens anew; a key held across that
// keeps repeating, and each repeat would count as a new press. So a release the library
// makes of its own, right after it reports the focus lost, leaves the press held until
// the X server says the key is up.
std::atomic<bool> f11_down{false};
std::atomic<bool> keys_let_go{false};
std::atomic<bool> f11_maybe_held{false};
// The pointer has not moved since the window opened (anew): the library then puts its
// idea of the pointer in the window's middle, wherever the pointer is.
std::atomic<bool> pointer_unmoved{false};
// Presses of M since the main thread last looked, and how many TypingKeys live.
std::atomic<int> sound_switches{0};
std::atomic<int> typing{0};
// What M does; main thread only.
std::function<void()> switch_sound;
// Focus losses written before this place were dropped; main thread only.
unsigned focus_losses_from = 0;
bool close_told = false;
static_assert(std::atomic<bool>::is_always_lock_free, "set from signal handlers");
// The X key code of the last key pressed, for the character hook below.
std::atomic<unsigned> pressed_keycode{0};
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
        if (down) {
            keys_let_go.store(false);
            if (!f11_down.exchange(true)) toggles.fetch_add(1, std::memory_order_relaxed);
        } else if (keys_let_go.load()) {
            f11_maybe_held.store(true);
        } else {
            f11_down.store(false);
        }
    }
    wakeWaiters();
}

// Every X key event, before the library reads it.
void keyEvent(int pressed, int keycode) {
    if (pressed) pressed_keycode.store(static_cast<unsigned>(keycode));
}

// Whether the X key keycode gives a character above U+FFFF and never a '^'. The library
// passes characters in 16 bits and puts a '^' for any above: from such a key that '^'
// stands for a character no name can show, for the game's font has no glyph above U+FFFF.
bool givesCharacterBeyond16Bits(unsigned keycode) {
    constexpr KeySym kUnicodeKeysyms = 0x1000000;
    constexpr KeySym kBeyond16Bits = kUnicodeKeysyms + 0x10000;
    constexpr int kGroups = 4;
    constexpr int kLevels = 4;
    if (!_xwin.display || keycode == 0 || keycode > 255) return false;
    bool beyond = false;
    for (int group = 0; group < kGroups; ++group)
        for (int level = 0; level < kLevels; ++level) {
            const KeySym sym = XkbKeycodeToKeysym(_xwin.display, static_cast<KeyCode>(keycode),
                                                  group, level);
            if (sym == XK_asciicircum || sym == XK_dead_circumflex) return false;
            beyond = beyond || (sym >= kBeyond16Bits && sym <= kUnicodeKeysyms + 0x10FFFF);
        }
    return beyond;
}

// Every key press with its character, as the library would buffer it: queued here
// instead, so that nothing reads the library's key buffer. The keys that mean the same
// on every screen stop here: F11 (above), and M unless a screen takes typed keys.
int keyTyped(int character, int* scancode) {
    if (character == '^' && givesCharacterBeyond16Bits(pressed_keycode.load())) character = 0;
    if (isMuteKey(*scancode) && typing.load() == 0)
        sound_switches.fetch_add(1, std::memory_order_relaxed);
    else if (!isFullScreenKey(*scancode))
        queue.push(InputEvent::key(*scancode, character));
    wakeWaiters();
    *scancode = 0;
    return 0;
}

// The place of the pointer in the window as the X server has it now; false when it is
// on another screen or there is no window. Under the display lock.
bool serverPointer(int* x, int* y) {
    if (!_xwin.display || !_xwin.window) return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned int buttons = 0;
    return XQueryPointer(_xwin.display, _xwin.window, &root, &child, &rootX, &rootY, x, y,
                         &buttons) == True;
}

// Every change of a button, releases and the middle button too: they end or keep a hold.
constexpr int kButtonFlags = MOUSE_FLAG_LEFT_DOWN | MOUSE_FLAG_LEFT_UP | MOUSE_FLAG_RIGHT_DOWN |
                             MOUSE_FLAG_RIGHT_UP | MOUSE_FLAG_MIDDLE_DOWN | MOUSE_FLAG_MIDDLE_UP;

void pointerChanged(int flags) {
    if (flags & MOUSE_FLAG_MOVE) pointer_unmoved.store(false);
    int wentDown = 0;
    if (flags & MOUSE_FLAG_LEFT_DOWN) wentDown |= InputQueue::kLeftBit;
    if (flags & MOUSE_FLAG_RIGHT_DOWN) wentDown |= InputQueue::kRightBit;
    // The library sets mouse_b and the position before it calls us. The point goes in
    // frame pixels of the frame as the window shows it now, which a switch to full
    // screen may move before the press is read.
    if (flags & kButtonFlags) {
        int x = mouse_x, y = mouse_y;
        // Its idea of an unmoved pointer may be a guess: the press is where the server
        // says, as the window manager may have moved the window since it opened.
        if (wentDown && pointer_unmoved.load()) serverPointer(&x, &y);
        const std::uint64_t v = frame_layout.load();
        const int scale = static_cast<int>(v & 0xFF);
        const int originX = static_cast<int>(v >> 8 & kOriginMask);
        const int originY = static_cast<int>(v >> 36 & kOriginMask);
        queue.record(wentDown, mouse_b, (x - originX) / scale, (y - originY) / scale);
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

// The library calls this, then lets go of every key it holds down.
void focusLost() {
    keys_let_go.store(true);
    queue.push(InputEvent::of(InputEvent::Kind::FocusLost));
    wakeWaiters();
}
}  // namespace

void installInput() {
    keyboard_lowlevel_callback = keyChanged;
    keyboard_ucallback = keyTyped;
    _xwin_keyboard_callback = keyEvent;
    mouse_callback = pointerChanged;
    set_close_button_callback(closeButtonPressed);
    set_display_switch_mode(SWITCH_BACKGROUND);
    set_display_switch_callback(SWITCH_OUT, focusLost);
}

// Only presses are placed: moving the library's pointer warps the real one, which
// races with the player's own first moves.
void takeServerPointer() { pointer_unmoved.store(true); }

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

void settleFullScreenKey() {
    if (!f11_maybe_held.load()) return;
    // Under the display lock no key event is handled meanwhile: a press read after it
    // finds the key released.
    XLOCK();
    char keys[32] = {};
    bool held = false;
    if (_xwin.display) {
        XQueryKeymap(_xwin.display, keys);
        for (int code = 0; code < 256; ++code)
            held = held || ((keys[code / 8] >> (code % 8) & 1) &&
                            isFullScreenKey(_xwin.keycode_to_scancode[code] & 0x7F));
    }
    if (!held) {
        f11_maybe_held.store(false);
        f11_down.store(false);
    }
    XUNLOCK();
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
