#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "font_object.h"

// Renders every character of the ranges at an em of pixelSize pixels. False, with the
// reason in error, when the face lacks a character or FreeType fails.
bool renderMonoFont(FT_Face face, int pixelSize, const std::vector<CharRange>& ranges,
                    MonoFont* font, std::string* error);
