#pragma once

#include <string>
#include <vector>

// Lists pictures, whatever the name says.
// Appends to list the names (without folder) of the entries matching the wildcard
// pattern, a folder, "/" and a wildcard for the names, that are regular files the
// player can read. Folders and hidden files are left out; read-only files are found
// like any other. A folder that is there but cannot be read says why in one line.
void getAllMusic(std::vector<std::string>& list, const char* pattern);

// The picture candidates in folder: its .png, then .tga, .bmp, .pcx and .lbm files.
std::vector<std::string> listPictures(const std::string& folder);
