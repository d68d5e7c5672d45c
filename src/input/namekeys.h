#pragma once

#include <string>

constexpr int kMaxNameChars = 30;

// Applies one key press to a name being typed, kept as UTF-8. scancode is the
// library's KEY_* code and codepoint the key's Unicode character (as ureadkey gives
// them). A printable character is appended while the name holds fewer than 30
// characters; Backspace removes the last character; keys without a printable
// character change nothing. Returns true for Enter and keypad Enter, which end the
// entry and leave the name as it is.
bool applyNameKey(std::string& name, int scancode, int codepoint);

// The number of characters (not bytes) in a UTF-8 text.
int utf8Length(const std::string& text);
