#include "platform/window.h"

#include <allegro/internal/aintern.h>
#include <xalleg.h>

#include "draw/scaling.h"
#include "platform/inputsource.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {
FrameLayout layout{1, 0, 0};

void setLayout(const FrameLayout& next) {
    layout = next;
    setInputFrame(next);
}

// The frame the screens draw on.
std::unique_ptr<Bitmap> frame;
// The frame as the window shows it, to find what changed since.
std::unique_ptr<Bitmap> shownFrame;
// What screenFrame() hands out: wraps the frame.
std::unique_ptr<Bitmap> surface;
// A strip of window rows composed here (the frame enlarged, the pointer over it) on its
// way to the window. Kept small and reused: freshly touched memory costs more than
// the drawing, most of all at the first frame.
std::unique_ptr<Bitmap> strip;
constexpr int kStripPixels = 128 * 1024;
// Nothing of the frame has reached the window since it was made anew.
bool windowBlank = true;
bool pointerShown = false;
struct PointerMark {
    bool drawn;
    int x, y, w, h;
    BITMAP* picture;
};
PointerMark lastPointer{false, 0, 0, 0, 0, nullptr};
bool firstFrameShown = false;
std::vector<std::function<void()>> firstFrameTasks;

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

bool samePlace(const PointerMark& a, const PointerMark& b) {
    return a.drawn == b.drawn && a.x == b.x && a.y == b.y && a.picture == b.picture &&
           a.w == b.w;
}

// Window pixel v moved down (or up, when up is set) to the edge of the frame pixel's
// block it lies in; unchanged outside the frame's side.
int toBlockEdge(int v, int origin, int k, bool up) {
    if (v <= origin) return v;
    const int into = (v - origin) % k;
    if (into == 0) return v;
    return up ? v + k - into : v - into;
}

// Sends the window its rectangle [x1, x2) by [y1, y2) as it must look: the frame
// enlarged, black beside it, the pointer p over it. Composed a strip at a time.
void sendWindowRect(int x1, int y1, int x2, int y2, const PointerMark& p) {
    const int k = layout.scale;
    // Whole blocks, so that each strip starts on a frame pixel's edge.
    x1 = std::max(0, toBlockEdge(x1, layout.originX, k, false));
    y1 = std::max(0, toBlockEdge(y1, layout.originY, k, false));
    x2 = std::min(screen->w, toBlockEdge(x2, layout.originX, k, true));
    y2 = std::min(screen->h, toBlockEdge(y2, layout.originY, k, true));
    const int w = x2 - x1;
    if (w <= 0 || y2 <= y1) return;
    // As wide as the window, so that any rectangle fits across it; as many whole blocks
    // high as kStripPixels allow.
    const int rows = std::max(k, kStripPixels / screen->w / k * k);
    if (!strip || strip->getWidth() != screen->w || strip->getHeight() != rows)
        strip = std::make_unique<Bitmap>(screen->w, rows);
    BITMAP* s = strip->getBitmap();
    BITMAP* f = frame->getBitmap();
    for (int top = y1; top < y2;) {
        int h = std::min(rows, y2 - top);
        // A strip above the frame ends where the frame starts, so that the strips over
        // the frame start on a block's edge.
        if (top < layout.originY) h = std::min(h, layout.originY - top);
        rectfill(s, 0, 0, w - 1, h - 1, 0);
        // The frame pixels under this strip, placed so that the frame's origin lands at
        // (originX - x1, originY - top) of the strip.
        const int fx = std::max(0, (x1 - layout.originX) / k);
        const int fy = std::max(0, (top - layout.originY) / k);
        const int fw = (x2 - layout.originX + k - 1) / k - fx;
        const int fh = (top + h - layout.originY + k - 1) / k - fy;
        if (fw > 0 && fh > 0)
            enlarge16(f, fx, fy, fw, fh, s, layout.originX - x1, layout.originY - top, k);
        if (p.drawn) {
            set_clip_rect(s, 0, 0, w - 1, h - 1);
            if (k == 1)
                draw_sprite(s, p.picture, p.x - x1, p.y - top);
            else
                masked_stretch_blit(p.picture, s, 0, 0, p.picture->w, p.picture->h,
                                    p.x - x1, p.y - top, p.w, p.h);
            set_clip_rect(s, 0, 0, s->w - 1, s->h - 1);
        }
        blit(s, screen, 0, 0, x1, top, w, h);
        top += h;
    }
}

// Sends the rectangle that holds both the pointer's old and new places, when they
// differ.
void showPointerMove(const PointerMark& was, const PointerMark& now) {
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
    sendWindowRect(x1, y1, x2, y2, now);
}
}  // namespace

void setFrameLayout(const FrameLayout& next, int frameW, int frameH) {
    setLayout(next);
    lastPointer.drawn = false;
    windowBlank = true;
    makeFrame(frameW, frameH);
}

void holdFrame() {
    // The frame stays in memory; what the window showed goes with the old screen.
    windowBlank = true;
    lastPointer.drawn = false;
}

void resumeFrame(const FrameLayout& next) {
    setLayout(next);
    lastPointer.drawn = false;
    if (screen) clear_to_color(screen, 0);
    present();
}

void endPresentation() {
    setLayout({1, 0, 0});
    lastPointer.drawn = false;
    windowBlank = true;
    shownFrame.reset();
    strip.reset();
    surface.reset();
    frame.reset();
    pointerShown = false;
    firstFrameTasks.clear();
}

int windowPixelsPerFramePixel() { return layout.scale; }

int framePointX(int windowX) { return (windowX - layout.originX) / layout.scale; }
int framePointY(int windowY) { return (windowY - layout.originY) / layout.scale; }

int windowPointX(int frameX) { return frameX * layout.scale + layout.originX; }
int windowPointY(int frameY) { return frameY * layout.scale + layout.originY; }

Bitmap& screenFrame() { return *surface; }

void present() {
    BITMAP* source = frame->getBitmap();
    const int k = layout.scale;
    const PointerMark now = pointerNow();
    if (windowBlank) {
        // Black around the frame (full screen) as well.
        sendWindowRect(0, 0, screen->w, screen->h, now);
        flushToServer();
        // Made after the frame went out: new memory is slow to touch the first time.
        if (!shownFrame || shownFrame->getWidth() != source->w ||
            shownFrame->getHeight() != source->h)
            shownFrame = std::make_unique<Bitmap>(source->w, source->h);
        takeChanges(source, shownFrame->getBitmap(), true);
    } else {
        for (const Band& b : takeChanges(source, shownFrame->getBitmap(), false))
            sendWindowRect(layout.originX + b.left * k, layout.originY + b.top * k,
                           layout.originX + b.right * k, layout.originY + b.bottom * k, now);
        showPointerMove(lastPointer, now);
    }
    windowBlank = false;
    lastPointer = now;
    flushToServer();
    firstFrameShown = true;
}

void presentWithPointer() {
    pointerShown = true;
    present();
}

void presentPointer() {
    if (windowBlank) return;
    const PointerMark now = pointerNow();
    if (samePlace(now, lastPointer)) return;
    showPointerMove(lastPointer, now);
    lastPointer = now;
    flushToServer();
}

void showPointer(bool shown) {
    pointerShown = shown;
    presentPointer();
}

void afterFirstFrame(std::function<void()> task) { firstFrameTasks.push_back(std::move(task)); }

void runTasksAfterFirstFrame() {
    if (!firstFrameShown || firstFrameTasks.empty()) return;
    for (const auto& task : std::exchange(firstFrameTasks, {})) task();
}
