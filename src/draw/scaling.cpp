/*
 * Chooses whole-number scales for a frame and enlarges 16-bit pixels by them. takeChanges compares
 * the frame with a kept copy, refreshes that copy and returns the bands that differ; enlarge16
 * paints one rectangle as k by k blocks. Both read rows as 16-bit pixels, so the bitmaps must have
 * that depth, and takeChanges needs shown to be at least as large as frame.
 */
#include "draw/scaling.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// Room left above and below the window for the desktop's panels and the title bar.
constexpr int kPanelRoomPx = 64;
}  // namespace

// Raises k while the next scale still fits both ways: 640 by 480 in 1920 by 1080 gives 2, since
// 480 * 3 is 1440. The frame's sides must be positive, or the loop has nothing to stop it.
int largestScaleIn(int frameW, int frameH, int areaW, int areaH) {
    int k = 1;
    while (frameW * (k + 1) <= areaW && frameH * (k + 1) <= areaH) ++k;
    return k;
}

FrameLayout centredLayout(int frameW, int frameH, int screenW, int screenH) {
    const int k = largestScaleIn(frameW, frameH, screenW, screenH);
    // At scale 1 the frame may exceed the screen; max then keeps the origin at 0 instead of a
    // negative offset.
    return {k, std::max(0, (screenW - frameW * k) / 2), std::max(0, (screenH - frameH * k) / 2)};
}

int fittingScale(int frameW, int frameH, int desktopW, int desktopH) {
    if (desktopW <= 0 || desktopH <= 0) return 1;
    // The room comes off the height only: a 2560 by 1440 desktop leaves 1376 rows, so a 640 by 480
    // frame gets 2 where the full height would allow 3.
    return std::min(kMaxFrameScale,
                    largestScaleIn(frameW, frameH, desktopW, desktopH - kPanelRoomPx));
}

std::vector<Band> takeChanges(BITMAP* frame, BITMAP* shown, bool whole) {
    std::vector<Band> bands;
    const int w = frame->w;
    const size_t rowBytes = static_cast<size_t>(w) * sizeof(std::uint16_t);
    for (int y = 0; y < frame->h; ++y) {
        const auto* now = reinterpret_cast<const std::uint16_t*>(frame->line[y]);
        auto* was = reinterpret_cast<std::uint16_t*>(shown->line[y]);
        if (!whole && std::memcmp(now, was, rowBytes) == 0) continue;
        int left = 0;
        int right = w;
        // The rows are known to differ here, so both loops stop at a differing pixel inside the
        // row.
        if (!whole) {
            while (now[left] == was[left]) ++left;
            while (now[right - 1] == was[right - 1]) --right;
        }
        std::memcpy(was, now, rowBytes);
        // A changed row directly below the last band widens it: columns [10, 20) then [15, 40)
        // become [10, 40). An unchanged row between them starts a new band.
        if (!bands.empty() && bands.back().bottom == y) {
            Band& b = bands.back();
            b.left = std::min(b.left, left);
            b.right = std::max(b.right, right);
            b.bottom = y + 1;
        } else {
            bands.push_back({left, y, right, y + 1});
        }
    }
    return bands;
}

void enlarge16(BITMAP* source, int x, int y, int w, int h, BITMAP* target, int tx, int ty,
               int k) {
    // Clip the source rectangle to the source and to what lands inside the target.
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    // The target's limit is turned into source pixels, rounding down so that a block that would
    // only partly fit is left out.
    w = std::min({w, source->w - x, (target->w - tx) / k - x});
    h = std::min({h, source->h - y, (target->h - ty) / k - y});
    if (w <= 0 || h <= 0) return;
    const int rowBytes = w * k * static_cast<int>(sizeof(std::uint16_t));
    for (int row = y; row < y + h; ++row) {
        const auto* in = reinterpret_cast<const std::uint16_t*>(source->line[row]) + x;
        auto* out = reinterpret_cast<std::uint16_t*>(target->line[ty + row * k]) + tx + x * k;
        // With k at 2, x * k is even, so an even tx puts out a multiple of four bytes from the
        // row's start, which suits 32-bit writes.
        if (k == 1) {
            std::memcpy(out, in, rowBytes);
        } else if (k == 2 && (tx & 1) == 0) {
            // Two pixels at a time: each frame pixel doubled into one 32-bit word.
            auto* pair = reinterpret_cast<std::uint32_t*>(out);
            // Multiplying repeats the pixel in both halves: 0x1234 becomes 0x12341234.
            for (int i = 0; i < w; ++i) pair[i] = in[i] * 0x10001u;
        } else {
            for (int i = 0; i < w; ++i)
                for (int j = 0; j < k; ++j) out[i * k + j] = in[i];
        }
        // The block's first row is complete, so its other k - 1 rows are plain copies.
        for (int copy = 1; copy < k; ++copy)
            std::memcpy(target->line[ty + row * k + copy] + (tx + x * k) * 2, out, rowBytes);
    }
}
