#pragma once

#include "image.h"

// Each painter makes one picture of the given size; the same size always gives the
// same pixels.

// fractals.cpp
IndexedImage paintMandelbrot(int width, int height);
Image paintJulia(int width, int height);
Image paintNewton(int width, int height);

// scenes.cpp
Image paintMountains(int width, int height);
Image paintNebula(int width, int height);
Image paintIslands(int width, int height);
Image paintAurora(int width, int height);

// patterns.cpp
Image paintMarble(int width, int height);
Image paintQuasicrystal(int width, int height);
Image paintStainedGlass(int width, int height);
