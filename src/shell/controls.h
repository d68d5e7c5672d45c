#pragma once

#include "input/event.h"
#include "shell/sound.h"

// How every screen reads the player's input: the next event of the one input queue,
// after the keys that mean the same on every screen were taken here. M switches the
// sound, except on a screen where letters are typed; F11 never reaches a screen (the
// platform switches full screen itself).
class Controls {
public:
    explicit Controls(Sounds& sounds) : sounds(sounds) {}
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // The next event for the screen; false when none is queued. typing: M is a letter.
    bool next(InputEvent* event, bool typing = false);
    // Takes every queued event for nothing, but M still switches the sound unless
    // typing: input made before a screen showed counts for nothing on it.
    void dropAll(bool typing = false);

    Sounds& sound() { return sounds; }

private:
    Sounds& sounds;
};
