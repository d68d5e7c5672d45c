#pragma once

#include <string>
#include <vector>

// Appends to list the names (without folder) of the entries matching the wildcard
// pattern that are regular files the player can read. Folders and hidden files are
// left out; read-only files are found like any other.
void getAllMusic(std::vector<std::string>& list, const char* pattern);

// The picture candidates in folder: its .png, then .tga, .bmp, .pcx and .lbm files.
std::vector<std::string> listPictures(const std::string& folder);

// A picture file chosen at random among the candidates of every folder (one rnd
// draw, every candidate equally likely), as the folder, "/" and the name; "" when
// none holds any. The text lives in a buffer that the next call overwrites.
const char* getPicture(const std::vector<std::string>& folders);

// getPicture over the game's picture folders: "./pics" in the source tree; the
// installed pictures and the player's own for an installed game.
const char* getPicture();
