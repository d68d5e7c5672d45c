#pragma once

#include <allegro.h>

#include <chrono>
#include <string>

// How long a picture may take to load before it is refused: with the time to stop
// and reap the child on a busy machine, a picture costs at most a second.
constexpr std::chrono::milliseconds kPictureLoadTime{800};

// Decodes the picture at path with the library's loader in a child process, so that
// a loader that crashes, runs on or eats memory on a damaged file costs this picture
// only. The child gets kPictureLoadTime of wall-clock time and a bounded address
// space; its pixels come back through a pipe, checked against picturecheck.h's
// limits. Returns a new bitmap in the child's colour depth, owned by the caller, or
// null with why set in a few words ("" when the loader simply said no). Call only
// after install_allegro; the child calls nothing but the loader.
BITMAP* loadPictureApart(const char* path, std::string* why);
// The same with another bound than kPictureLoadTime.
BITMAP* loadPictureApartWithin(const char* path, std::string* why,
                               std::chrono::milliseconds bound);
