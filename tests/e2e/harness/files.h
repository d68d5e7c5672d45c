#pragma once

#include <string>

// The whole file, or "" when it cannot be read.
std::string fileText(const std::string& path);
bool writeFile(const std::string& path, const std::string& bytes);
