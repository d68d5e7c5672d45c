#pragma once

// One thing the player did, as every screen reads it.
struct InputEvent {
    enum class Kind : unsigned char {
        Key,        // a key went down: scancode (the library's KEY_*) and its character
        Press,      // a pointer button went down: button, and x, y in frame pixels
        FocusLost,  // the window lost the keyboard focus, or was minimised
        Close,      // the close button, or a signal asking the game to end
    };
    // Button codes of a press.
    static constexpr int kLeft = 1;
    static constexpr int kRight = 2;

    Kind kind;
    int scancode;
    int character;  // Unicode; 0 for keys without one
    int button;
    int x;
    int y;

    static InputEvent key(int scancode, int character) {
        return {Kind::Key, scancode, character, 0, 0, 0};
    }
    static InputEvent press(int button, int x, int y) { return {Kind::Press, 0, 0, button, x, y}; }
    static InputEvent of(Kind kind) { return {kind, 0, 0, 0, 0, 0}; }
};
