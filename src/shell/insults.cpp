/*
 * Holds the overlay texts and the arithmetic that starts, places and fades one. countInsults gives
 * the number that tryStartInsult picks an index from. The level's frame loop then draws the
 * overlay with insultOpacity and lowers its countdown, until -1 lets another start.
 */
#include "shell/insults.h"

#include "draw/bitmap.h"
#include "draw/showrandom.h"

const char* const insults[42] = {
    "You can do better",
    "Hit the any key",
    "Did you leave the stove on?",
    "Where is the cow?",
    "Lock in",
    "Call it a day",
    "Miss!",
    "You are good. NOT!",
    "Good one, Einstein",
    "The chief cause of problems is solutions.",
    "Super sweet!",
    "Made by Quelbrin",
    "Divine retribution, that's what!",
    "How rude.",
    "I've been good all day so far.",
    "I like to say 'quark'!",
    "Tuesdays don't start much worse than this.",
    "I'm happy, but it's not like I'm ecstatic.",
    "I'd explain it, but there's a lot of math.",
    "He's so lazy and selfish.",
    "Nothing I do is my fault.",
    "I like to verb words.",
    "Once again, your stupidity has killed us!",
    "Quiet, fignuts!",
    "Oh yeah, real original. Sit on it, Potsie!",
    "Are you the dying, kid?",
    "Consider yourself zinged!",
    "Save it for Queen Doppelpoppolus!",
    "What you Scrooges need is some eggnog!",
    "...can't fix it laying down, baby.",
    "Nay, the true meaning of Alvis day is drinking.",
    "You have a gift.",
    "Well, as long as the baby doesn't touch my stash.",
    "We've got bigger problems than a butter shortage.",
    "I Am Sofa King We Todd Ed.",
    "One convenient location... in Africa.",
    "You are the Insult Master!",
    "You and your third dimension.",
    "No, the real point is: I don't give a damn.",
    "Reality continues to ruin my life.",
    "Where do we keep all our chainsaws, Mom?",
    "end",
};

namespace {
constexpr int kInsultFrames = 60;
constexpr int kMinOpacity = 64;
// Half of 60 frames times 6, plus 64, peaks at 244; changes to these three must keep the peak
// within the blender's limit of 255.
constexpr int kOpacityStep = 6;
}  // namespace

// The table must contain the sentinel, as nothing else ends the loop; for insults the result is
// 41, so "end" itself is not counted.
int countInsults(const char* const* table) {
    int count = 0;
    while (ustricmp(table[count], "end") != 0) ++count;
    return count;
}

void tryStartInsult(InsultOverlay& overlay, int count, FONT* textFont) {
    if (overlay.countdown != -1) return;
    // One chance in 40, as two draws that must agree.
    const int first = showRnd(40);
    const int second = showRnd(40);
    if (first != second) return;
    overlay.countdown = kInsultFrames;
    overlay.index = showRnd(count);
    const int width = text_length(textFont, insults[overlay.index]);
    // Taking the width off the range gives short and long texts the same limit for their right
    // edge.
    overlay.x = showRnd(590 - width) + 25;
    overlay.y = showRnd(300) + 100;
    const int blue = showRnd(64) + 192;
    const int green = showRnd(64) + 192;
    const int red = showRnd(64) + 192;
    overlay.color = Bitmap::makeColor(red, green, blue);
}

int insultOpacity(int countdown) {
    // Distance in frames to the nearer end of the run: a countdown of 45 gives 15 and so 154, as
    // does 15 on the way out.
    const int fromEdge = countdown > kInsultFrames / 2 ? kInsultFrames - countdown : countdown;
    return fromEdge * kOpacityStep + kMinOpacity;
}
