#pragma once

// The window's name for the desktop: instance "enclose" and class "Enclose" (the
// launcher's StartupWMClass). Call before the library starts, as the window is made then.
void nameWindow();

// The title "Enclose". Call once the library has started, before the window shows.
void titleWindow();

// The game's icon on the window. Call once the window is open.
void showWindowIcon();
