/*
 * Shortens a line by trying ever smaller pieces of its middle part, measuring the whole candidate
 * each time, and returns the first that fits.
 */
#include "draw/fittext.h"

namespace {
constexpr const char* kEllipsis = "...";

// Such bytes read 10xxxxxx in binary; a cut just before one would split a character.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool fits(FONT* textFont, const std::string& text, int maxWidthPx) {
    return text_length(textFont, text.c_str()) <= maxWidthPx;
}
}  // namespace

std::string fitKeepingStart(FONT* textFont, const std::string& head, const std::string& middle,
                            const std::string& tail, int maxWidthPx) {
    const std::string whole = head + middle + tail;
    if (fits(textFont, whole, maxWidthPx)) return whole;
    // Starts at middle.size() - 1 and ends after 0; an empty middle skips the loop without the
    // unsigned count wrapping first.
    for (size_t keep = middle.size(); keep-- > 0;) {
        if (continuationByte(middle[keep])) continue;
        const std::string cut = head + middle.substr(0, keep) + kEllipsis + tail;
        if (fits(textFont, cut, maxWidthPx)) return cut;
    }
    return head + kEllipsis + tail;
}

std::string fitKeepingEnd(FONT* textFont, const std::string& head, const std::string& middle,
                          int maxWidthPx) {
    const std::string whole = head + middle;
    if (fits(textFont, whole, maxWidthPx)) return whole;
    for (size_t from = 1; from < middle.size(); ++from) {
        if (continuationByte(middle[from])) continue;
        const std::string cut = head + kEllipsis + middle.substr(from);
        if (fits(textFont, cut, maxWidthPx)) return cut;
    }
    // Last resort, returned unmeasured, so it may be wider than maxWidthPx.
    return head + kEllipsis;
}
