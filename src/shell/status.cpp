/*
 * Prints the four texts placed by statusTexts onto the back buffer, in game_font, the same font
 * they were measured with.
 */
#include "shell/status.h"

#include "draw/font.h"
#include "shell/statustexts.h"

void drawExtra(const Player& player, Bitmap& backBuffer, int percent, int secondsLeft) {
    for (const PlacedText& t : statusTexts(player.getLives(), player.getScore(),
                                           player.getLevel(), percent, secondsLeft, game_font))
        backBuffer.printf(t.x, t.y, t.color, game_font, "%s", t.text.c_str());
}
