#include "draw/mouse.h"

#include <allegro.h>

#include "draw/presenter.h"

namespace {
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
}  // namespace

Mouse::Mouse()
    : vertPic(std::make_unique<Bitmap>("mice/vert.bmp")),
      horiPic(std::make_unique<Bitmap>("mice/hori.bmp")),
      held(false),
      dir(kVertical) {
    currentPic = vertPic.get();
    set_mouse_sprite(vertPic->getBitmap());
}

Mouse::~Mouse() = default;

void Mouse::update() {
    // The library changes mouse_b behind our back, so each step reads it afresh.
    const int buttons = mouse_b;
    if ((buttons & kLeftButton) && !held) {
        press({kLeftPress, getX(), getY()});
        held = true;
    }
    if ((buttons & kRightButton) && !held) {
        press({kRightPress, getX(), getY()});
        held = true;
    }
    if (!buttons) held = false;
}

int Mouse::swallow() {
    const int buttons = mouse_b;
    int pressed = kNoEvent;
    if ((buttons & (kLeftButton | kRightButton)) && !held) {
        pressed = (buttons & kLeftButton) ? kLeftPress : kRightPress;
        held = true;
    }
    if (!buttons) held = false;
    return pressed;
}

void Mouse::press(const PointerEvent& event) {
    if (event.button == kRightPress) {
        currentPic = currentPic == vertPic.get() ? horiPic.get() : vertPic.get();
        dir = dir == kVertical ? kHorizontal : kVertical;
        set_mouse_sprite(currentPic->getBitmap());
    } else if (event.button != kLeftPress) {
        return;
    }
    events.push_back(event);
}

PointerEvent Mouse::getEvent() {
    if (events.empty()) return {kNoEvent, 0, 0};
    const PointerEvent event = events.front();
    events.pop_front();
    return event;
}

int Mouse::getX() const {
    return framePointX(mouse_x) + (mouse_sprite ? mouse_sprite->w / 2 : 0);
}

int Mouse::getY() const {
    return framePointY(mouse_y) + (mouse_sprite ? mouse_sprite->h / 2 : 0);
}
