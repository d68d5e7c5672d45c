#include "shell/status.h"

#include "draw/font.h"
#include "platform/clock.h"
#include "shell/statustexts.h"

void drawExtra(Player* player, Bitmap& backBuffer, int percent) {
    const int seconds = shownSeconds(time_left);
    for (const PlacedText& t : statusTexts(player->getLives(), player->getScore(),
                                           player->getLevel(), percent, seconds, game_font))
        backBuffer.printf(t.x, t.y, t.color, game_font, "%s", t.text.c_str());
}
