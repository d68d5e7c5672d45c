#pragma once

#include <deque>
#include <memory>

#include "draw/bitmap.h"

// The pointer of a level: turns the library's polled button state into a queue of
// presses, keeps the wall direction the player chose with the right button, and shows
// that direction as the library's pointer picture.
class Mouse {
public:
    // Event codes of getEvent().
    static constexpr int kNoEvent = 0;
    static constexpr int kLeftPress = 1;
    static constexpr int kRightPress = 2;
    // Wall directions of getDir().
    static constexpr int kVertical = 1;
    static constexpr int kHorizontal = 2;

    // Pointer pictures larger than this a side are not used.
    static constexpr int kMaxPointerPx = 64;

    // Loads "mice/vert.bmp" and "mice/hori.bmp" from the working folder and makes the
    // vertical picture the library's pointer. A picture that fails or is larger than
    // kMaxPointerPx a side is replaced by a 32 by 32 arrow the game draws itself. The
    // caller restores the library's previous pointer before destroying the Mouse.
    Mouse();
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;
    ~Mouse();

    // Queues a press seen since every button was last up; a right press also flips the
    // direction and the pointer picture at once.
    void update();
    // The oldest queued event, removed; kNoEvent when none is queued.
    int getEvent();
    // The click point in screen pixels: the middle of the library's current pointer
    // picture (its top-left corner when there is none).
    int getX() const;
    int getY() const;
    int getDir() const { return dir; }
    // The pointer picture for the current direction.
    const Bitmap& getPicture() const { return *currentPic; }

private:
    Bitmap* currentPic;
    std::unique_ptr<Bitmap> vertPic;
    std::unique_ptr<Bitmap> horiPic;
    std::deque<int> events;
    bool held;
    int dir;
};
