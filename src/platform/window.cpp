#include "platform/window.h"

#include <allegro/internal/aintern.h>
#include <xalleg.h>

#include "draw/scaling.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {
FrameLayout layout{1, 0, 0};
// The frame the screens draw on, and its enlarged picture without the pointer, kept so
// that a moving pointer can be drawn without enlarging the frame again.
std::unique_ptr<Bitmap> frame;
std::unique_ptr<Bitmap> windowPicture;
// The frame as the window shows it, to find what changed since.
std::unique_ptr<Bitmap> shownFrame;
// What screenFrame() hands out: wraps the frame.
std::unique_ptr<Bitmap> surface;
bool pointerShown = false;
struct PointerMark {
    bool drawn;
    int x, y, w, h;
    BITMAP* picture;
};
PointerMark lastPointer{false, 0, 0, 0, 0, nullptr};

// Sends what was drawn to the X server now: left to the library, it goes only at its
// next sync, up to a tick later.
void flushToServer() {
    XLOCK();
    if (_xwin.display) XFlush(_xwin.display);
    XUNLOCK();
}

void makeFrame(int frameW, int frameH) {
    if (!frame || frame->getWidth() != frameW || frame->getHeight() != frameH)
        frame = std::make_unique<Bitmap>(frameW, frameH);
    if (!surface)
        surface = std::make_unique<Bitmap>(frame->getBitmap());
    else
        surface->rewrap(frame->getBitmap());
}

// The pointer's rectangle in the window now; w = 0 when none is shown.
PointerMark pointerNow() {
    // _mouse_on: the system pointer is over the window; off it, no picture is drawn.
    if (!pointerShown || !mouse_sprite || !_mouse_on) return {false, 0, 0, 0, 0, nullptr};
    // The picture's focus pixel, enlarged, covers the system pointer's place.
    const int k = layout.scale;
    return {true, mouse_x - mouse_x_focus * k, mouse_y - mouse_y_focus * k,
            mouse_sprite->w * k, mouse_sprite->h * k, mouse_sprite};
}

void drawPointer(const PointerMark& p, BITMAP* target) {
    if (!p.drawn) return;
    if (layout.scale == 1)
        draw_sprite(target, p.picture, p.x, p.y);
    else
        masked_stretch_blit(p.picture, target, 0, 0, p.picture->w, p.picture->h, p.x, p.y,
                            p.w, p.h);
}

bool samePlace(const PointerMark& a, const PointerMark& b) {
    return a.drawn == b.drawn && a.x == b.x && a.y == b.y && a.picture == b.picture &&
           a.w == b.w;
}

// Sends the window the rectangle that holds both the pointer's old and new places,
// when they differ; the new one is already drawn in picture.
void showPointerMove(const PointerMark& was, const PointerMark& now, BITMAP* picture) {
    if (samePlace(was, now) || (!was.drawn && !now.drawn)) return;
    const PointerMark& any = now.drawn ? now : was;
    int x1 = any.x, y1 = any.y, x2 = any.x + any.w, y2 = any.y + any.h;
    for (const PointerMark* p : {&was, &now}) {
        if (!p->drawn) continue;
        x1 = std::min(x1, p->x);
        y1 = std::min(y1, p->y);
        x2 = std::max(x2, p->x + p->w);
        y2 = std::max(y2, p->y + p->h);
    }
    blit(picture, screen, x1, y1, x1, y1, x2 - x1, y2 - y1);
}

// Puts the enlarged frame back over the pointer's rectangle, in the picture kept in
// memory; what lies beside the frame (full screen) is black again.
void cleanWindowPicture(const PointerMark& p) {
    if (!p.drawn) return;
    rectfill(windowPicture->getBitmap(), p.x, p.y, p.x + p.w - 1, p.y + p.h - 1, 0);
    const int k = layout.scale;
    const int x0 = std::max(0, (p.x - layout.originX) / k - 1);
    const int y0 = std::max(0, (p.y - layout.originY) / k - 1);
    enlarge16(frame->getBitmap(), x0, y0, p.w / k + 2, p.h / k + 2,
              windowPicture->getBitmap(), layout.originX, layout.originY, k);
}
}  // namespace

void setFrameLayout(const FrameLayout& next, int frameW, int frameH) {
    layout = next;
    lastPointer.drawn = false;
    windowPicture.reset();
    shownFrame.reset();
    makeFrame(frameW, frameH);
}

void holdFrame() {
    // The frame stays in memory; only the window's copies go with the old screen.
    windowPicture.reset();
    shownFrame.reset();
    lastPointer.drawn = false;
}

void resumeFrame(const FrameLayout& next) {
    layout = next;
    lastPointer.drawn = false;
    if (screen) clear_to_color(screen, 0);
    present();
}

void endPresentation() {
    layout = {1, 0, 0};
    lastPointer.drawn = false;
    windowPicture.reset();
    shownFrame.reset();
    surface.reset();
    frame.reset();
    pointerShown = false;
}

int windowPixelsPerFramePixel() { return layout.scale; }

int framePointX(int windowX) { return (windowX - layout.originX) / layout.scale; }
int framePointY(int windowY) { return (windowY - layout.originY) / layout.scale; }

int windowPointX(int frameX) { return frameX * layout.scale + layout.originX; }
int windowPointY(int frameY) { return frameY * layout.scale + layout.originY; }

Bitmap& screenFrame() { return *surface; }

void present() {
    BITMAP* source = frame->getBitmap();
    const bool whole = !windowPicture;
    if (whole) {
        windowPicture = std::make_unique<Bitmap>(screen->w, screen->h);
        shownFrame = std::make_unique<Bitmap>(source->w, source->h);
    }
    BITMAP* picture = windowPicture->getBitmap();
    const int k = layout.scale;
    const std::vector<Band> bands = takeChanges(source, shownFrame->getBitmap(), whole);
    for (const Band& b : bands)
        enlarge16(source, b.left, b.top, b.right - b.left, b.bottom - b.top, picture,
                  layout.originX, layout.originY, k);
    const PointerMark now = pointerNow();
    drawPointer(now, picture);
    for (const Band& b : bands)
        blit(picture, screen, layout.originX + b.left * k, layout.originY + b.top * k,
             layout.originX + b.left * k, layout.originY + b.top * k, (b.right - b.left) * k,
             (b.bottom - b.top) * k);
    showPointerMove(lastPointer, now, picture);
    cleanWindowPicture(now);
    lastPointer = now;
    flushToServer();
}

void showComposed(Bitmap& composed, int background) {
    composed.Blit(0, 0, frame.get());
    composed.fill(background);
    pointerShown = true;
    present();
}

void presentPointer() {
    if (!windowPicture) return;
    const PointerMark now = pointerNow();
    if (samePlace(now, lastPointer)) return;
    BITMAP* picture = windowPicture->getBitmap();
    drawPointer(now, picture);
    showPointerMove(lastPointer, now, picture);
    cleanWindowPicture(now);
    lastPointer = now;
    flushToServer();
}

void showPointer(bool shown) {
    pointerShown = shown;
    presentPointer();
}
