/*
 * Keeps one library bitmap per object, frees it on destruction only when the object owns it, and
 * guards the drawing calls so that a surface without pixels draws nothing. A picture file has its
 * header checked before the picture loader sees it; a failed load or sub-bitmap is replaced by a
 * small black surface and sets the error flag. The loader is a single pointer shared by the whole
 * program, so setPictureLoader must run before the loads it is meant to serve.
 */
#include "draw/bitmap.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "files/picturecheck.h"
#include "files/plainfile.h"
#include "report/report.h"

namespace {
// load_bitmap takes no time limit and gives no reason, so both parameters go unused and a failure
// leaves the reason empty.
BITMAP* libraryLoader(const char* path, std::string*, std::chrono::milliseconds) {
    return load_bitmap(path, nullptr);
}
PictureLoader picture_loader = libraryLoader;

constexpr int kTextBufferBytes = 512;

// create_bitmap leaves the pixels undefined, hence the clearing; null is passed on when it fails.
BITMAP* newCleared(int w, int h) {
    BITMAP* bmp = create_bitmap(w, h);
    if (bmp) clear_bitmap(bmp);
    return bmp;
}

}  // namespace

Bitmap::Bitmap(int w, int h) : bitmap(newCleared(w, h)), owned(true), error(false) {}

Bitmap::Bitmap(BITMAP* bmp) : bitmap(bmp), owned(false), error(false) {}

// An owned bitmap stays, because replacing the pointer would lose the only handle the destructor
// can free.
void Bitmap::rewrap(BITMAP* bmp) {
    if (!owned) bitmap = bmp;
}

Bitmap::Bitmap(const char* fileName) : Bitmap(fileName, std::chrono::milliseconds::max()) {}

Bitmap::Bitmap(const char* fileName, std::chrono::milliseconds within)
    : bitmap(nullptr), owned(true), error(false) {
    // The library's loaders trust the header: a few bytes claiming 20000 by 20000
    // pixels would take gigabytes, and a pipe would block them for ever.
    std::vector<unsigned char> head;
    std::string why;
    bool missing = false;
    std::size_t fileBytes = 0;
    // A file that was read leaves why with the header's fault or empty; a missing one has why
    // cleared, so the message carries no reason; any other read failure keeps what readPlainFile
    // put there.
    if (readPlainFile(fileName, kMaxPictureFileBytes, &head, &why, &missing, kPictureHeaderBytes,
                      &fileBytes))
        why = pictureFault(fileName, head.data(), head.size(), fileBytes);
    else if (missing)
        why.clear();
    // The loader may fill why itself, and its words then end the message below.
    if (why.empty() && !missing) bitmap = picture_loader(fileName, &why, within);
    if (!bitmap) {
        bitmap = newCleared(100, 100);
        if (why.empty())
            say(std::string("Could not load ") + fileName);
        else
            say(std::string("Could not load ") + fileName + ": " + why);
        error = true;
    }
}

// The copy owns its pixels even when the source only wraps a bitmap or is a window onto a parent,
// so it may outlive both.
Bitmap::Bitmap(const Bitmap& source) : bitmap(nullptr), owned(true), error(source.error) {
    if (!source.bitmap) return;
    bitmap = newCleared(source.getWidth(), source.getHeight());
    if (bitmap)
        blit(source.bitmap, bitmap, 0, 0, 0, 0, bitmap->w, bitmap->h);
    else
        error = true;
}

Bitmap::Bitmap(Bitmap&& source) noexcept
    : bitmap(source.bitmap), owned(source.owned), error(source.error) {
    // Otherwise both destructors would destroy the same bitmap.
    source.bitmap = nullptr;
    source.owned = false;
}

Bitmap::Bitmap(const Bitmap& source, int maxWidth, int maxHeight)
    : bitmap(nullptr), owned(true), error(false) {
    const int sw = source.getWidth();
    const int sh = source.getHeight();
    if (!source.bitmap) {
        // Nothing to fit: fall through to the failure report below.
    } else if (sw <= maxWidth && sh <= maxHeight) {
        bitmap = create_bitmap(sw, sh);
        if (bitmap) blit(source.bitmap, bitmap, 0, 0, 0, 0, sw, sh);
    } else {
        const double rx = static_cast<double>(sw) / maxWidth;
        const double ry = static_cast<double>(sh) / maxHeight;
        // The larger ratio rules, so that both sides fit: 800 by 300 into 200 by 100 gives 4 and
        // 3, and dividing by 4 makes 200 by 75.
        const double r = rx > ry ? rx : ry;
        const int w = static_cast<int>(sw / r);
        const int h = static_cast<int>(sh / r);
        // A sliver (say 5000 by 3) fits as zero rows: the library cannot make that.
        if (w > 0 && h > 0) bitmap = create_bitmap(w, h);
        if (bitmap) stretch_blit(source.bitmap, bitmap, 0, 0, sw, sh, 0, 0, w, h);
    }
    if (!bitmap) {
        allegro_message("Could not create bitmap\n");
        owned = false;
        error = true;
    }
}

Bitmap::Bitmap(const Bitmap& parent, int x, int y, int w, int h)
    : bitmap(nullptr), owned(true), error(false) {
    // The library only checks its preconditions in debug builds.
    const BITMAP* p = parent.bitmap;
    // Only the corner must lie inside the parent; the size may reach past it and is cut: x = 600
    // and w = 100 in a parent 640 wide gives 40 columns.
    if (p && x >= 0 && y >= 0 && x < p->w && y < p->h && w > 0 && h > 0)
        bitmap = create_sub_bitmap(parent.bitmap, x, y, w, h);
    if (!bitmap) {
        say("Could not create sub-bitmap");
        bitmap = newCleared(10, 10);
        error = true;
    }
}

Bitmap::~Bitmap() {
    // For a sub-bitmap this frees the view alone; the pixels belong to the parent.
    if (owned && bitmap) destroy_bitmap(bitmap);
}

int Bitmap::getWidth() const { return bitmap ? bitmap->w : 0; }

int Bitmap::getHeight() const { return bitmap ? bitmap->h : 0; }

void Bitmap::fill(int color) {
    if (bitmap) clear_to_color(bitmap, color);
}

void Bitmap::rectangle(int x1, int y1, int x2, int y2, int color) {
    if (bitmap) rect(bitmap, x1, y1, x2, y2, color);
}

void Bitmap::rectangleFill(int x1, int y1, int x2, int y2, int color) {
    if (bitmap) rectfill(bitmap, x1, y1, x2, y2, color);
}

void Bitmap::circlefill(int x, int y, int radius, int color) {
    // Without the :: the name would find this method instead of the library's function.
    if (bitmap) ::circlefill(bitmap, x, y, radius, color);
}

void Bitmap::printf(int x, int y, int color, FONT* font, const char* format, ...) {
    if (!bitmap || !font) return;
    char text[kTextBufferBytes];
    va_list args;
    va_start(args, format);
    uvszprintf(text, sizeof text, format, args);
    va_end(args);
    textout_ex(bitmap, font, text, x, y, color, -1);
}

void Bitmap::draw(int x, int y, Bitmap* target) {
    if (bitmap && target && target->bitmap) draw_sprite(target->bitmap, bitmap, x, y);
}

void Bitmap::drawTrans(int x, int y, Bitmap* target) {
    if (bitmap && target && target->bitmap) draw_trans_sprite(target->bitmap, bitmap, x, y);
}

void Bitmap::Blit(int x, int y, Bitmap* target) {
    if (bitmap && target && target->bitmap)
        blit(bitmap, target->bitmap, 0, 0, x, y, bitmap->w, bitmap->h);
}

int Bitmap::makeColor(int r, int g, int b) {
    // Keeps the top 5, 6 and 5 bits: 200, 200, 200 becomes 25, 50, 25 before shifting. Channels
    // are not masked, so one above 255 would spill into its neighbour's bits.
    return ((r >> 3) << _rgb_r_shift_16) | ((g >> 2) << _rgb_g_shift_16) |
           ((b >> 3) << _rgb_b_shift_16);
}

void setPictureLoader(PictureLoader loader) { picture_loader = loader ? loader : libraryLoader; }

Bitmap stretchedTo(const Bitmap& source, int w, int h) {
    Bitmap copy(w, h);
    if (source.getBitmap() && copy.getBitmap())
        stretch_blit(source.getBitmap(), copy.getBitmap(), 0, 0, source.getWidth(),
                     source.getHeight(), 0, 0, w, h);
    // Moved out or built in place, so the pixels are not copied again.
    return copy;
}
