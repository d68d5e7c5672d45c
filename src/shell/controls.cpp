/*
 * Pulls events from the shared queue, acts on mute keys at once and hands on the first other
 * event; dropAll empties the queue through the same filter.
 */
#include "shell/controls.h"

#include "input/keymap.h"
#include "platform/inputsource.h"

bool Controls::next(InputEvent* event, bool typing) {
    while (nextInput(event)) {
        if (!typing && event->kind == InputEvent::Kind::Key && isMuteKey(event->scancode)) {
            sounds.switchMute();
            continue;
        }
        return true;
    }
    return false;
}

void Controls::dropAll(bool typing) {
    InputEvent dropped;
    while (next(&dropped, typing)) {
    }
}
