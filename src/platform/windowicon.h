#pragma once

// The game's icon for the window, made at build time: for each size its width, its
// height and then width * height pixels as 0xAARRGGBB, the layout of _NET_WM_ICON.
extern const unsigned long kWindowIcon[];
// The number of values in kWindowIcon.
extern const unsigned long kWindowIconLongs;
