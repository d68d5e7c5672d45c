#pragma once

#include <deque>
#include <memory>
#include <string>

#include "draw/bitmap.h"

// One press of a pointer button at a point in game pixels (the 640 by 480 frame, not
// the window, whatever its scale).
struct PointerEvent {
    int button;
    int x;
    int y;
};

// The pointer of a level: the one place that turns the library's polled pointer state
// into presses; keeps a queue of them, the wall direction the player chose with the
// right button, and shows that direction as the pointer picture.
class Mouse {
public:
    // Button codes of PointerEvent.
    static constexpr int kNoEvent = 0;
    static constexpr int kLeftPress = 1;
    static constexpr int kRightPress = 2;
    // Wall directions of getDir().
    static constexpr int kVertical = 1;
    static constexpr int kHorizontal = 2;

    // Pointer pictures larger than this a side are not used.
    static constexpr int kMaxPointerPx = 64;

    // Loads "vert.bmp" and "hori.bmp" from folder ("mice" of the working folder by
    // default) and makes the vertical picture the library's pointer. A picture that
    // fails or is larger than kMaxPointerPx a side is replaced by a 32 by 32 arrow the
    // game draws itself. The caller restores the library's previous pointer before
    // destroying the Mouse.
    explicit Mouse(const std::string& folder = "mice");
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;
    ~Mouse();

    // Reads the library's buttons and position: a press seen since every button was last
    // up becomes an event at the click point (getX(), getY()).
    void update();
    // Reads the buttons as update() does but queues and turns nothing: the button of a
    // press seen since every button was last up, kNoEvent when none. A press held on
    // past this call makes no event in update() either.
    int swallow();
    // Queues a press; a right press also flips the direction and the pointer picture at
    // once. Other button codes are ignored.
    void press(const PointerEvent& event);
    // The oldest queued event, removed; button kNoEvent when none is queued.
    PointerEvent getEvent();
    // The click point in game pixels: the middle of the library's current pointer
    // picture (its top-left corner when there is none), the window's position divided
    // by the frame's scale.
    int getX() const;
    int getY() const;
    int getDir() const { return dir; }
    // The pointer picture for the current direction.
    const Bitmap& getPicture() const { return *currentPic; }

private:
    Bitmap* currentPic;
    std::unique_ptr<Bitmap> vertPic;
    std::unique_ptr<Bitmap> horiPic;
    std::deque<PointerEvent> events;
    bool held;
    int dir;
};
