/*
 * Queues pointer presses, oldest first, and keeps the wall direction in step with the pointer
 * picture. Both pictures are loaded or drawn once, in the constructor, and a right press switches
 * between them. A press enters through pressAt, which shifts it from the picture's corner to its
 * middle, or directly through press; getEvent takes it out. Without a port that shift is zero and
 * nothing is shown.
 */
#include "playfield/mouse.h"

#include <allegro.h>

#include "report/report.h"

namespace {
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
    // The black pass comes first, and the white one, a pixel further in, covers all but the rim:
    // the black shaft spans pixels 13 to 18, the white one 14 to 17.
    for (int inset = 0; inset < 2; ++inset) {
        const int c = colors[inset];
        const int tip = 1 + inset;
        const int head = kHeadPx + tip;
        const int half = kHeadPx - inset;
        const int shaft = kShaftHalfPx + 1 - inset;
        if (vertical) {
            // Two triangles with tips at mid - 1 and mid share one base, because the middle of an
            // even width lies between two pixels. The black head spans 7 to 24, seven pixels from
            // either side.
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
        say(std::string("Could not load ") + fileName + ": " + std::to_string(pic->getWidth()) +
            " by " + std::to_string(pic->getHeight()) + " pixels, too large for a pointer");
        return drawnPointer(vertical);
    }
    return pic;
}
}  // namespace

Mouse::Mouse(const std::string& folder, PointerPort* pointerPort)
    : port(pointerPort),
      vertPic(pointerPicture((folder + "/vert.bmp").c_str(), true)),
      horiPic(pointerPicture((folder + "/hori.bmp").c_str(), false)),
      dir(kVertical) {
    // Members are initialised in declaration order, currentPic before the two pictures, so it is
    // set here, once they exist.
    currentPic = vertPic.get();
    if (port) port->showPicture(vertPic->getBitmap());
}

Mouse::~Mouse() = default;

PointerEvent Mouse::pressAt(int button, int x, int y) {
    // The offsets are read before press(), since a right press may show a picture of another size.
    // With a 32 by 32 picture, a press at (100, 50) is queued at (116, 66).
    const int halfW = port ? port->pictureWidth() / 2 : 0;
    const int halfH = port ? port->pictureHeight() / 2 : 0;
    const PointerEvent event{button, x + halfW, y + halfH};
    press(event);
    return event;
}

void Mouse::press(const PointerEvent& event) {
    if (event.button == kRightPress) {
        currentPic = currentPic == vertPic.get() ? horiPic.get() : vertPic.get();
        dir = dir == kVertical ? kHorizontal : kVertical;
        if (port) port->showPicture(currentPic->getBitmap());
    } else if (event.button != kLeftPress) {
        return;
    }
    // A right press is queued too, after the flip, so getDir() already gives the new direction
    // while the press still waits.
    events.push_back(event);
}

PointerEvent Mouse::getEvent() {
    if (events.empty()) return {kNoEvent, 0, 0};
    const PointerEvent event = events.front();
    events.pop_front();
    return event;
}

int Mouse::getX() const { return port ? port->frameX() + port->pictureWidth() / 2 : 0; }

int Mouse::getY() const { return port ? port->frameY() + port->pictureHeight() / 2 : 0; }
