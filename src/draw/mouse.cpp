#include "draw/mouse.h"

#include <allegro.h>

namespace {
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
}  // namespace

Mouse::Mouse(const std::string& folder)
    : vertPic(std::make_unique<Bitmap>((folder + "/vert.bmp").c_str())),
      horiPic(std::make_unique<Bitmap>((folder + "/hori.bmp").c_str())),
      held(false),
      dir(kVertical) {
    currentPic = vertPic.get();
    set_mouse_sprite(vertPic->getBitmap());
}

Mouse::~Mouse() = default;

void Mouse::update() {
    // The library changes mouse_b behind our back, so each step reads it afresh.
    if ((mouse_b & kLeftButton) && !held) {
        events.push_back(kLeftPress);
        held = true;
    }
    if ((mouse_b & kRightButton) && !held) {
        events.push_back(kRightPress);
        currentPic = currentPic == vertPic.get() ? horiPic.get() : vertPic.get();
        dir = dir == kVertical ? kHorizontal : kVertical;
        set_mouse_sprite(currentPic->getBitmap());
        held = true;
    }
    if (!mouse_b) held = false;
}

int Mouse::getEvent() {
    if (events.empty()) return kNoEvent;
    const int event = events.front();
    events.pop_front();
    return event;
}

int Mouse::getX() const { return mouse_x + (mouse_sprite ? mouse_sprite->w / 2 : 0); }

int Mouse::getY() const { return mouse_y + (mouse_sprite ? mouse_sprite->h / 2 : 0); }
