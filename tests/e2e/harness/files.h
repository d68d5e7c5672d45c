#pragma once

#include <string>

// The whole file, or "" when it cannot be read.
std::string fileText(const std::string& path);
bool writeFile(const std::string& path, const std::string& bytes);

// A fresh folder under the system's temporary folder, removed with all it holds.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return root; }
    std::string operator/(const std::string& name) const { return root + "/" + name; }

private:
    std::string root;
};
