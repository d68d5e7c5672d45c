/*
 * Edits a UTF-8 name in whole characters, so that no key leaves part of one behind: a code point
 * is filtered, checked against the length limit and encoded, while deletion works back to a lead
 * byte. Nothing is kept between calls but the caller's string.
 */
#include "input/namekeys.h"

#include <allegro.h>

namespace {

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Control characters (C0, DEL, C1), surrogate halves and values beyond Unicode
// would hide or break the rest of the name when it is drawn or stored.
bool isPrintable(int c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    return c <= 0x10FFFF;
}

// Expects a code point that passed isPrintable; a negative one would take the one-byte branch.
void appendUtf8(std::string& text, int c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        // For U+00E9, c >> 6 is 3 and the low six bits are 0x29, giving the bytes C3 A9.
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

int utf8Length(const std::string& text) {
    int count = 0;
    for (char byte : text)
        if (!isContinuation(byte)) ++count;
    return count;
}

bool applyNameKey(std::string& name, int scancode, int codepoint) {
    if (scancode == KEY_ENTER || scancode == KEY_ENTER_PAD) return true;
    if (scancode == KEY_BACKSPACE) {
        while (!name.empty() && isContinuation(name.back())) name.pop_back();
        // The loop stopped at the lead byte, which goes here: of C3 A9 it took A9, and this takes
        // C3.
        if (!name.empty()) name.pop_back();
        return false;
    }
    // The limit counts code points, so a full name may take up to 120 bytes.
    if (isPrintable(codepoint) && utf8Length(name) < kMaxNameChars) appendUtf8(name, codepoint);
    return false;
}
