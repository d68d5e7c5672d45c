#pragma once

#include <allegro.h>

#include <chrono>
#include <string>

#include "draw/layout.h"

// A drawing surface in 16-bit colour: one Allegro bitmap, owned or merely wrapped
// (the screen). Failures never throw: a picture that cannot be loaded becomes a
// black stand-in with getError() true.
class Bitmap {
public:
    static constexpr int kMaskColor = 0xF81F;

    // A new w by h surface cleared to black.
    Bitmap(int w, int h);
    // Wraps an existing library bitmap (in practice `screen`) without owning it.
    explicit Bitmap(BITMAP* bmp);
    // Loads a picture of any type the library knows, once its header passed the
    // checks of picturecheck.h, with the picture loader set below. On failure: a 100 by 100
    // black surface, getError() true and the line "Could not load <fileName>" on stdout, followed by ": " and
    // the reason when the file was refused before loading.
    explicit Bitmap(const char* fileName);
    // The same, the load given at most within of wall-clock time.
    Bitmap(const char* fileName, std::chrono::milliseconds within);
    // Deep copy; the copy keeps the source's error flag (and sets it when it fails).
    Bitmap(const Bitmap& source);
    // Takes over source's pixels and error flag; source is left with no pixels.
    Bitmap(Bitmap&& source) noexcept;
    // A copy shrunk, proportions kept, to fit in maxWidth by maxHeight (both > 0);
    // never enlarged. On failure the surface has no pixels and getError() is true.
    Bitmap(const Bitmap& source, int maxWidth, int maxHeight);
    // A w by h window at (x, y) onto the parent's pixels, cut at its right and bottom
    // edges. Must be destroyed before the parent. On failure: a black 10 by 10 surface,
    // getError() true and the line "Could not create sub-bitmap" on stdout.
    Bitmap(const Bitmap& parent, int x, int y, int w, int h);
    ~Bitmap();

    Bitmap& operator=(const Bitmap&) = delete;

    // Points a surface that wraps a library bitmap at another one (the screen made anew
    // by a change of graphics mode); a surface that owns its pixels stays as it is.
    void rewrap(BITMAP* bmp);

    BITMAP* getBitmap() const { return bitmap; }
    bool getError() const { return error; }
    int getWidth() const;
    int getHeight() const;

    void fill(int color);
    // Corners (x1, y1) and (x2, y2) are both part of the rectangle.
    void rectangle(int x1, int y1, int x2, int y2, int color);
    void rectangleFill(int x1, int y1, int x2, int y2, int color);
    void circlefill(int x, int y, int radius, int color);
    // Formats into a 512-byte buffer (longer text is cut) and draws it with its
    // top-left corner at (x, y), no background.
    void printf(int x, int y, int color, FONT* font, const char* format, ...)
        __attribute__((format(printf, 6, 7)));

    // Puts this surface onto target with its top-left corner at (x, y).
    // draw and drawTrans skip kMaskColor pixels; drawTrans mixes with the current
    // translucency blender; Blit copies every pixel.
    void draw(int x, int y, Bitmap* target);
    void drawTrans(int x, int y, Bitmap* target);
    void Blit(int x, int y, Bitmap* target);

    // Packs 0..255 channels into the library's 16-bit pixel layout.
    static int makeColor(int r, int g, int b);
    static int makeColor(const ScreenRgb& rgb) { return makeColor(rgb.r, rgb.g, rgb.b); }

private:
    BITMAP* bitmap;
    bool owned;
    bool error;
};

// A w by h copy of source, stretched or shrunk to it; getError() true on failure.
Bitmap stretchedTo(const Bitmap& source, int w, int h);

// How the loading constructor of Bitmap decodes a picture file that passed its checks,
// in at most within of wall-clock time: a new bitmap owned by the caller, or null with
// why in a few words ("" when the loader simply said no). The library's own loader,
// which cannot be bounded, until the game sets one that decodes where a loader's fault
// cannot reach the game; null puts the library's back.
using PictureLoader = BITMAP* (*)(const char* path, std::string* why,
                                  std::chrono::milliseconds within);
void setPictureLoader(PictureLoader loader);
