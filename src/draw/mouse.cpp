/*
 * Turns pointer buttons into a queue of presses in game pixels and keeps the wall direction in
 * step with the pointer picture. Presses come from the library's press queue when that is watched,
 * otherwise from polling, where the held flag keeps one long press from counting twice. Both ways
 * lead through press, which turns the direction and queues the event for getEvent; swallow drains
 * the same sources without doing either.
 */
#include "draw/mouse.h"

#include <allegro.h>

#include <cstdio>

#include "draw/presenter.h"

namespace {
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
// The drawn pointer's size, that of the pointer pictures the game ships.
constexpr int kDrawnPointerPx = 32;
constexpr int kHeadPx = 8;
constexpr int kShaftHalfPx = 2;

// An up-down (or left-right) white double arrow with a black rim on the mask colour,
// symmetric about the picture's middle, where the clicks land.
std::unique_ptr<Bitmap> drawnPointer(bool vertical) {
    auto pic = std::make_unique<Bitmap>(kDrawnPointerPx, kDrawnPointerPx);
    pic->fill(Bitmap::kMaskColor);
    BITMAP* b = pic->getBitmap();
    if (!b) return pic;
    const int mid = kDrawnPointerPx / 2;
    const int end = kDrawnPointerPx - 1;
    const int colors[] = {Bitmap::makeColor(0, 0, 0), Bitmap::makeColor(255, 255, 255)};
    // The first pass draws in black, the second in white one pixel further in, which leaves the
    // rim: the shaft is 6 pixels wide in black, then 4 in white.
    for (int inset = 0; inset < 2; ++inset) {
        const int c = colors[inset];
        const int tip = 1 + inset;
        const int head = kHeadPx + tip;
        const int half = kHeadPx - inset;
        const int shaft = kShaftHalfPx + 1 - inset;
        if (vertical) {
            // An even size has no middle pixel: with 32 the centre lies between 15 and 16, so each
            // head is two triangles, one with its tip on either side.
            triangle(b, mid - 1, tip, mid - 1 - half, head, mid + half, head, c);
            triangle(b, mid, tip, mid - 1 - half, head, mid + half, head, c);
            triangle(b, mid - 1, end - tip, mid - 1 - half, end - head, mid + half, end - head, c);
            triangle(b, mid, end - tip, mid - 1 - half, end - head, mid + half, end - head, c);
            rectfill(b, mid - shaft, head, mid - 1 + shaft, end - head, c);
        } else {
            triangle(b, tip, mid - 1, head, mid - 1 - half, head, mid + half, c);
            triangle(b, tip, mid, head, mid - 1 - half, head, mid + half, c);
            triangle(b, end - tip, mid - 1, end - head, mid - 1 - half, end - head, mid + half, c);
            triangle(b, end - tip, mid, end - head, mid - 1 - half, end - head, mid + half, c);
            rectfill(b, head, mid - shaft, end - head, mid - 1 + shaft, c);
        }
    }
    return pic;
}

// The picture at fileName when it loaded and is no larger than a pointer may be;
// else one line and the game's own drawing, so that clicks land at its middle.
std::unique_ptr<Bitmap> pointerPicture(const char* fileName, bool vertical) {
    auto pic = std::make_unique<Bitmap>(fileName);
    if (pic->getError()) return drawnPointer(vertical);
    if (pic->getWidth() > Mouse::kMaxPointerPx || pic->getHeight() > Mouse::kMaxPointerPx) {
        std::printf("Could not load %s: %d by %d pixels, too large for a pointer\n", fileName,
                    pic->getWidth(), pic->getHeight());
        std::fflush(stdout);
        return drawnPointer(vertical);
    }
    return pic;
}
}  // namespace

Mouse::Mouse(const std::string& folder)
    : vertPic(pointerPicture((folder + "/vert.bmp").c_str(), true)),
      horiPic(pointerPicture((folder + "/hori.bmp").c_str(), false)),
      held(false),
      dir(kVertical) {
    // Set here and not in the initializer list, because currentPic is declared before vertPic and
    // would be initialized before it exists.
    currentPic = vertPic.get();
    set_mouse_sprite(vertPic->getBitmap());
}

Mouse::~Mouse() = default;

void Mouse::update() {
    if (pressesWatched()) {
        // Each press carries its own position, so it lands where it was made even if the pointer
        // has moved on. A right press swaps the picture at once, so later presses in this loop are
        // offset by half the new one.
        WindowPress p;
        while (libraryPresses().take(&p)) press({p.button, clickX(p.x), clickY(p.y)});
        return;
    }
    // The library changes mouse_b behind our back, so each step reads it afresh.
    const int buttons = mouse_b;
    // One flag serves both buttons: when both go down in the same step the left one wins, and a
    // second button pressed while the first is down makes no event.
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
    if (pressesWatched()) {
        int pressed = kNoEvent;
        WindowPress p;
        // A left press sticks: right, left, right gives left. With no left press the last one
        // taken counts.
        while (libraryPresses().take(&p))
            if (pressed != kLeftPress) pressed = p.button;
        return pressed;
    }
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
        // Picture and direction flip together, so they cannot disagree.
        currentPic = currentPic == vertPic.get() ? horiPic.get() : vertPic.get();
        dir = dir == kVertical ? kHorizontal : kVertical;
        set_mouse_sprite(currentPic->getBitmap());
    } else if (event.button != kLeftPress) {
        return;
    }
    // Queued after the flip, so getDir() already includes right presses that are still waiting in
    // the queue.
    events.push_back(event);
}

PointerEvent Mouse::getEvent() {
    if (events.empty()) return {kNoEvent, 0, 0};
    const PointerEvent event = events.front();
    events.pop_front();
    return event;
}

// Empties the library's queue only; events already taken into this object stay.
void Mouse::forgetEarlierPresses() { libraryPresses().clear(); }

int Mouse::getX() const { return clickX(mouse_x); }

int Mouse::getY() const { return clickY(mouse_y); }

int Mouse::clickX(int windowX) const {
    // The window position is brought to game pixels before half the picture is added: at scale 2
    // with origin 0, window x 200 and a 32 pixel wide picture give 100 + 16 = 116.
    return framePointX(windowX) + (mouse_sprite ? mouse_sprite->w / 2 : 0);
}

int Mouse::clickY(int windowY) const {
    return framePointY(windowY) + (mouse_sprite ? mouse_sprite->h / 2 : 0);
}
