#pragma once

#include <allegro.h>

#include <chrono>
#include <string>

// The processor time a picture may take to load before it is refused: the picture's
// own work, which a busy machine does not change.
constexpr std::chrono::seconds kPictureCpuTime{1};
// The wall-clock time after which a load is given up whatever the child does: only a
// child stopped or starved for long meets it.
constexpr std::chrono::milliseconds kPictureWallTime{10000};

// Decodes the picture at path with the library's loader in a child process, so that
// a loader that crashes, runs on or eats memory on a damaged file costs this picture
// only. The child gets kPictureCpuTime of processor time, a bounded address space and
// the lesser of within and kPictureWallTime of wall-clock time; its pixels come back
// through a pipe, checked against picturecheck.h's limits. Returns a new bitmap in the
// child's colour depth, owned by the caller, or null with why set in a few words (""
// when the loader simply said no). Call only after install_allegro; the child calls
// nothing but the loader.
BITMAP* loadPictureApart(const char* path, std::string* why,
                         std::chrono::milliseconds within = kPictureWallTime);
