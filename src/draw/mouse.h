#pragma once

#include <deque>
#include <memory>
#include <string>

#include "draw/bitmap.h"
#include "draw/pressqueue.h"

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
    static constexpr int kLeftPress = kPressLeft;
    static constexpr int kRightPress = kPressRight;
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

    // Takes the presses the library reported since the last call (libraryPresses()),
    // each an event at its click point, in order. Without the library's callback it
    // reads the polled buttons instead: a press seen since every button was last up
    // becomes an event at the click point (getX(), getY()).
    void update();
    // Takes the presses as update() does but queues and turns nothing: kLeftPress when
    // any was a left press, else the button of the press, kNoEvent when none. A press
    // held on past this call makes no event in update() either.
    int swallow();
    // The presses reported so far count for nothing: those of an earlier screen.
    void forgetEarlierPresses();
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
    // The click point of a press at this window pixel, by the rule of getX() and getY().
    int clickX(int windowX) const;
    int clickY(int windowY) const;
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
