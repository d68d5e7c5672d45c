#include "draw/presenter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {
// Room left above and below the window for the desktop's panels and the title bar.
constexpr int kPanelRoomPx = 64;

FrameLayout layout{1, 0, 0};
// Above scale 1: the frame the screens draw on, and its enlarged picture without the
// pointer, kept so that a moving pointer can be drawn without enlarging the frame again.
std::unique_ptr<Bitmap> frame;
std::unique_ptr<Bitmap> windowPicture;
std::unique_ptr<Bitmap> screenWrap;
bool pointerShown = false;
struct PointerMark {
    bool drawn;
    int x, y, w, h;
    BITMAP* picture;
};
PointerMark lastPointer{false, 0, 0, 0, 0, nullptr};

bool scaled() { return layout.scale > 1; }

// The pointer's rectangle in the window now; w = 0 when none is shown.
PointerMark pointerNow() {
    if (!pointerShown || !mouse_sprite) return {false, 0, 0, 0, 0, nullptr};
    // The picture's focus pixel, enlarged, covers the system pointer's place.
    const int k = layout.scale;
    return {true, mouse_x - mouse_x_focus * k, mouse_y - mouse_y_focus * k,
            mouse_sprite->w * k, mouse_sprite->h * k, mouse_sprite};
}

void drawPointer(const PointerMark& p, BITMAP* target) {
    if (p.drawn)
        masked_stretch_blit(p.picture, target, 0, 0, p.picture->w, p.picture->h, p.x, p.y,
                            p.w, p.h);
}

// Puts the enlarged frame back over the window rectangle, in the picture kept in memory.
void cleanWindowPicture(const PointerMark& p) {
    if (!p.drawn) return;
    const int k = layout.scale;
    const int x0 = std::max(0, (p.x - layout.originX) / k - 1);
    const int y0 = std::max(0, (p.y - layout.originY) / k - 1);
    enlarge16(frame->getBitmap(), x0, y0, p.w / k + 2, p.h / k + 2,
              windowPicture->getBitmap(), layout.originX, layout.originY, k);
}
}  // namespace

int largestScaleIn(int frameW, int frameH, int areaW, int areaH) {
    int k = 1;
    while (frameW * (k + 1) <= areaW && frameH * (k + 1) <= areaH) ++k;
    return k;
}

int fittingScale(int frameW, int frameH, int desktopW, int desktopH) {
    if (desktopW <= 0 || desktopH <= 0) return 1;
    return std::min(kMaxFrameScale,
                    largestScaleIn(frameW, frameH, desktopW, desktopH - kPanelRoomPx));
}

void setFrameLayout(const FrameLayout& next, int frameW, int frameH) {
    layout = next;
    lastPointer.drawn = false;
    if (!scaled()) {
        frame.reset();
        windowPicture.reset();
        return;
    }
    if (!frame || frame->getWidth() != frameW || frame->getHeight() != frameH)
        frame = std::make_unique<Bitmap>(frameW, frameH);
    windowPicture.reset();
}

void endPresentation() {
    setFrameLayout({1, 0, 0}, 0, 0);
    screenWrap.reset();
    pointerShown = false;
}

int windowPixelsPerFramePixel() { return layout.scale; }

int framePointX(int windowX) { return (windowX - layout.originX) / layout.scale; }
int framePointY(int windowY) { return (windowY - layout.originY) / layout.scale; }

int windowPointX(int frameX) { return frameX * layout.scale + layout.originX; }
int windowPointY(int frameY) { return frameY * layout.scale + layout.originY; }

Bitmap& screenFrame() {
    if (scaled()) return *frame;
    if (!screenWrap || screenWrap->getBitmap() != screen)
        screenWrap = std::make_unique<Bitmap>(screen);
    return *screenWrap;
}

void present() {
    if (!scaled()) return;
    if (!windowPicture) windowPicture = std::make_unique<Bitmap>(SCREEN_W, SCREEN_H);
    BITMAP* picture = windowPicture->getBitmap();
    enlarge16(frame->getBitmap(), 0, 0, frame->getWidth(), frame->getHeight(), picture,
              layout.originX, layout.originY, layout.scale);
    const PointerMark now = pointerNow();
    drawPointer(now, picture);
    blit(picture, screen, 0, 0, 0, 0, picture->w, picture->h);
    cleanWindowPicture(now);
    lastPointer = now;
}

void showComposed(Bitmap& composed, int background) {
    if (!scaled()) {
        // The library draws the pointer into the composed frame, so the window never
        // shows the frame without it.
        show_mouse(composed.getBitmap());
        composed.Blit(0, 0, &screenFrame());
        composed.fill(background);
        show_mouse(screen);
        return;
    }
    composed.Blit(0, 0, frame.get());
    composed.fill(background);
    pointerShown = true;
    present();
}

void presentPointer() {
    if (!scaled() || !windowPicture) return;
    const PointerMark now = pointerNow();
    const PointerMark& was = lastPointer;
    if (now.drawn == was.drawn && now.x == was.x && now.y == was.y &&
        now.picture == was.picture && now.w == was.w)
        return;
    BITMAP* picture = windowPicture->getBitmap();
    drawPointer(now, picture);
    // One copy of the rectangle that holds both the old and the new place.
    int x1 = now.drawn ? now.x : was.x, y1 = now.drawn ? now.y : was.y;
    int x2 = now.drawn ? now.x + now.w : was.x + was.w;
    int y2 = now.drawn ? now.y + now.h : was.y + was.h;
    if (was.drawn && now.drawn) {
        x1 = std::min(x1, was.x);
        y1 = std::min(y1, was.y);
        x2 = std::max(x2, was.x + was.w);
        y2 = std::max(y2, was.y + was.h);
    }
    blit(picture, screen, x1, y1, x1, y1, x2 - x1, y2 - y1);
    cleanWindowPicture(now);
    lastPointer = now;
}

void showPointer(bool shown) {
    if (!scaled()) {
        show_mouse(shown ? screen : nullptr);
        return;
    }
    pointerShown = shown;
    presentPointer();
}

void hidePointerWhileDrawing() {
    if (!scaled()) scare_mouse();
}

void unhidePointer() {
    if (!scaled()) unscare_mouse();
}

void enlarge16(BITMAP* source, int x, int y, int w, int h, BITMAP* target, int tx, int ty,
               int k) {
    // Clip the source rectangle to the source and to what lands inside the target.
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    w = std::min({w, source->w - x, (target->w - tx) / k - x});
    h = std::min({h, source->h - y, (target->h - ty) / k - y});
    if (w <= 0 || h <= 0) return;
    const int rowBytes = w * k * static_cast<int>(sizeof(std::uint16_t));
    for (int row = y; row < y + h; ++row) {
        const auto* in = reinterpret_cast<const std::uint16_t*>(source->line[row]) + x;
        auto* out = reinterpret_cast<std::uint16_t*>(target->line[ty + row * k]) + tx + x * k;
        if (k == 2 && (tx & 1) == 0) {
            // Two pixels at a time: each frame pixel doubled into one 32-bit word.
            auto* pair = reinterpret_cast<std::uint32_t*>(out);
            for (int i = 0; i < w; ++i) pair[i] = in[i] * 0x10001u;
        } else {
            for (int i = 0; i < w; ++i)
                for (int j = 0; j < k; ++j) out[i * k + j] = in[i];
        }
        for (int copy = 1; copy < k; ++copy)
            std::memcpy(target->line[ty + row * k + copy] + (tx + x * k) * 2, out, rowBytes);
    }
}
