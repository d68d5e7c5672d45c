#pragma once

#include <allegro.h>

#include <vector>

// How the 640 by 480 frame every screen composes lands in a larger window: each frame
// pixel a k by k block, the frame's top-left corner at (originX, originY) of the window.
struct FrameLayout {
    int scale;
    int originX;
    int originY;
};

constexpr int kMaxFrameScale = 4;

// The largest scale from 1 to kMaxFrameScale whose window of frameW*k by frameH*k
// fits in a desktop of desktopW by desktopH with room left for the desktop's panels;
// 1 when the desktop's size is unknown (zero or less).
int fittingScale(int frameW, int frameH, int desktopW, int desktopH);
// The largest scale from 1 up that fits the frame into areaW by areaH, at least 1.
int largestScaleIn(int frameW, int frameH, int areaW, int areaH);

// The frame at the largest scale that fits a screen of screenW by screenH, centred.
FrameLayout centredLayout(int frameW, int frameH, int screenW, int screenH);

// Frame rows [top, bottom) with the columns [left, right) that hold all their changes.
struct Band {
    int left, top, right, bottom;
};

// The bands of rows that differ between the 16-bit frame and shown (all of it when
// whole), each as narrow as its changes; shown is brought up to date. Only what changed
// is enlarged and sent to the window, which keeps a level's frames cheap at any scale.
std::vector<Band> takeChanges(BITMAP* frame, BITMAP* shown, bool whole);

// Enlarges the rectangle (x, y, w, h) of a 16-bit source k times into target, its
// top-left corner going to (tx + x * k, ty + y * k). Clipped to both bitmaps.
void enlarge16(BITMAP* source, int x, int y, int w, int h, BITMAP* target, int tx, int ty,
               int k);
