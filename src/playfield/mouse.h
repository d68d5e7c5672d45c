#pragma once

#include <deque>
#include <memory>
#include <string>

#include "draw/bitmap.h"
#include "input/event.h"
#include "input/pointerport.h"

// One press of a pointer button at a point in game pixels (the 640 by 480 frame, not
// the window, whatever its scale).
struct PointerEvent {
    int button;
    int x;
    int y;
};

// The pointer of a level: keeps a queue of the presses the level hands it, the wall
// direction the player chose with the right button, and shows that direction as the
// pointer picture.
class Mouse {
public:
    // Button codes of PointerEvent.
    static constexpr int kNoEvent = 0;
    static constexpr int kLeftPress = InputEvent::kLeft;
    static constexpr int kRightPress = InputEvent::kRight;
    // Wall directions of getDir().
    static constexpr int kVertical = 1;
    static constexpr int kHorizontal = 2;

    // Pointer pictures larger than this a side are not used.
    static constexpr int kMaxPointerPx = 64;

    // Loads "vert.bmp" and "hori.bmp" from folder ("mice" of the working folder by
    // default) and shows the vertical picture on port, when given (not owned; it must
    // outlive the Mouse). A picture that fails or is larger than kMaxPointerPx a side is
    // replaced by a 32 by 32 arrow the game draws itself. The caller puts back the
    // port's previous picture before destroying the Mouse.
    explicit Mouse(const std::string& folder = "mice", PointerPort* port = nullptr);
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;
    ~Mouse();

    // A press of button with the pointer's picture at frame point (x, y): queued at its
    // click point, as press() queues. Returns the press as queued.
    PointerEvent pressAt(int button, int x, int y);
    // Queues a press at a click point; a right press also flips the direction and the
    // pointer picture at once. Other button codes are ignored.
    void press(const PointerEvent& event);
    // The oldest queued event, removed; button kNoEvent when none is queued.
    PointerEvent getEvent();
    bool hasWaitingPress() const { return !events.empty(); }
    // The click point in game pixels: the middle of the port's pointer picture (its
    // top-left corner when there is none); (0, 0) without a port.
    int getX() const;
    int getY() const;
    int getDir() const { return dir; }
    // The pointer picture for the current direction.
    const Bitmap& getPicture() const { return *currentPic; }

private:
    PointerPort* port;
    Bitmap* currentPic;
    std::unique_ptr<Bitmap> vertPic;
    std::unique_ptr<Bitmap> horiPic;
    std::deque<PointerEvent> events;
    int dir;
};
