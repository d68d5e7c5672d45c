#pragma once

#include <allegro.h>

#include "draw/bitmap.h"
#include "draw/scaling.h"

// How the 640 by 480 frame every screen composes shows in the window: each frame pixel
// a k by k block, the frame's top-left corner at (originX, originY) of the window.
// At scale 1 with the frame at the window's corner the screens draw on the library's
// screen itself and the library draws the pointer, exactly as the window has always
// looked; otherwise they draw on a frame in memory that present() enlarges and places,
// and the pointer picture is enlarged with it.
// Sets the layout of a frameW by frameH frame in the window; the next present() draws
// the whole frame. Call after the window opens.
void setFrameLayout(const FrameLayout& layout, int frameW, int frameH);
// Before the library's screen is made anew (set_gfx_mode destroys it and what it
// shows): keeps what the frameW by frameH frame shows in memory, the pointer taken off.
void holdFrame(int frameW, int frameH);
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

// The surface screens draw on: the library's screen at scale 1 in the window's corner,
// else the frame. The same object until endPresentation().
Bitmap& screenFrame();
// Shows the frame enlarged in the window with the pointer on top. At scale 1, where
// the screen is the frame, it only notes that a screen drew on the window.
void present();
// Shows a frame composed in memory, the pointer on top, and clears the composed frame
// to background for the next one; the pointer stays shown. Only the rows that differ
// from what the window shows are sent to it.
void showComposed(Bitmap& composed, int background);
// At scale above 1, redraws the pointer when it moved or changed picture since the
// last present; at scale 1 the library does that itself.
void presentPointer();
// The library's show_mouse, scare_mouse and unscare_mouse on the screen at scale 1;
// above it the pointer is drawn by present() while shown.
void showPointer(bool shown);
void hidePointerWhileDrawing();
void unhidePointer();
