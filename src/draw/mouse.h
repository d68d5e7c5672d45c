#pragma once

#include <deque>
#include <memory>
#include <string>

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

    // Loads "vert.bmp" and "hori.bmp" from folder ("mice" of the working folder by
    // default) and makes the vertical picture the library's pointer. The caller restores
    // the library's previous pointer before destroying the Mouse.
    explicit Mouse(const std::string& folder = "mice");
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

private:
    Bitmap* currentPic;
    std::unique_ptr<Bitmap> vertPic;
    std::unique_ptr<Bitmap> horiPic;
    std::deque<int> events;
    bool held;
    int dir;
};
