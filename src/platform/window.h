#pragma once

#include <allegro.h>

#include <functional>

#include "draw/bitmap.h"
#include "draw/scaling.h"

// How the 640 by 480 frame every screen composes shows in the window: each frame pixel
// a k by k block, the frame's top-left corner at (originX, originY) of the window.
// The screens draw on a frame in memory that present() enlarges and places; the game
// draws the pointer picture over it, enlarged with it, at every scale, so that no timer
// of the library's wakes the game to draw it and a turned pointer shows at once.
// Sets the layout of a frameW by frameH frame in the window; the next present() draws
// the whole frame. Call after the window opens.
void setFrameLayout(const FrameLayout& layout, int frameW, int frameH);
// Before the library's screen is made anew (set_gfx_mode destroys it and what it
// shows): forgets what the window showed; the frame itself stays in memory.
void holdFrame();
// Once the new screen is there: shows the kept frame at layout, black around it, and
// the pointer as it was. The surface of screenFrame() stays the same object throughout,
// so screens that hold it draw on.
void resumeFrame(const FrameLayout& layout);
// Frees the frame and the window's picture while the library still runs; the layout
// goes back to scale 1. Call before leaving main.
void endPresentation();

// The scale: a frame pixel is this many window pixels wide and high.
int windowPixelsPerFramePixel();
// Window pixel to frame pixel, as a click there acts.
int framePointX(int windowX);
int framePointY(int windowY);
// Frame pixel to the window pixel at the top-left of its block.
int windowPointX(int frameX);
int windowPointY(int frameY);

// The surface screens draw on: the frame. The same object until endPresentation().
Bitmap& screenFrame();
// Shows what changed of the frame, enlarged, in the window with the pointer on top,
// and sends it to the X server at once.
void present();
// present(), with the pointer on top from now on.
void presentWithPointer();
// Redraws the pointer when it moved or changed picture since the last present.
void presentPointer();
// Whether present() draws the pointer; shows the change at once.
void showPointer(bool shown);

// Work that need not hold back the game's first look (the sound device, the window's
// icon): run once, in the order given, by runTasksAfterFirstFrame(). endPresentation()
// drops what has not run.
void afterFirstFrame(std::function<void()> task);
// Once the window has shown a frame: runs what afterFirstFrame() was given. Called where
// the game would wait, so that input the first screen takes is not held back behind it.
void runTasksAfterFirstFrame();
