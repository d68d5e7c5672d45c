#pragma once

// Where things sit on the screen and the colours the game draws with, in one place for
// the screens, the playfield and the tests that read the window. Plain numbers only, so
// code that never opens a window can use them; Bitmap::makeColor turns a colour into a
// pixel value.

constexpr int kScreenWidthPx = 640;
constexpr int kScreenHeightPx = 480;
// The status line's bottom line ends on the screen's last row.
constexpr int kStatusBottomPx = kScreenHeightPx - 1;

// The playfield's view of the back buffer: playfield pixel (0, 0), the grid's outer
// top-left corner, is screen pixel (kPlayfieldXPx, kPlayfieldYPx).
constexpr int kPlayfieldXPx = 30;
constexpr int kPlayfieldYPx = 30;
// Reaches the back buffer's right edge so the grid's last column of cells shows.
constexpr int kPlayfieldWidthPx = kScreenWidthPx - kPlayfieldXPx;
// Asked of the library, which cuts a view to its parent: the view ends on the screen's
// last row, kPlayfieldShownHeightPx high.
constexpr int kPlayfieldHeightPx = 460;
constexpr int kPlayfieldShownHeightPx = kScreenHeightPx - kPlayfieldYPx;

// A colour as 8-bit red, green and blue.
struct ScreenRgb {
    int r;
    int g;
    int b;
};

// The dark blue behind the menu, the levels and name entry.
constexpr ScreenRgb kBackgroundRgb{16, 16, 64};
constexpr ScreenRgb kWhiteRgb{255, 255, 255};
// The status line's lives and percentage.
constexpr ScreenRgb kStatusGreyRgb{200, 200, 200};
// A menu button's caption, lit while the pointer is over it.
constexpr ScreenRgb kButtonRgb{128, 0, 64};
constexpr ScreenRgb kButtonLitRgb{255, 255, 0};
// The growing wall halves: up or left, and down or right.
constexpr ScreenRgb kFirstHalfRgb{200, 0, 0};
constexpr ScreenRgb kSecondHalfRgb{0, 0, 200};
// The outline of the grid's empty tiles.
constexpr ScreenRgb kTileOutlineRgb{128, 128, 128};
