#pragma once

#include <string>
#include <vector>

// The pictures one level start may choose from: every candidate of the folders
// (listPictures), listed once, less those refused earlier in this run.
class PictureChoice {
public:
    explicit PictureChoice(const std::vector<std::string>& folders);

    // Candidates left.
    int size() const { return static_cast<int>(paths.size()); }
    // One of the candidates left as the folder, "/" and the name, chosen with one rnd
    // draw, each equally likely; "" without drawing when none is left.
    std::string pick() const;
    // A picture that could not be used: never offered again in this run.
    void refuse(const std::string& path);

private:
    std::vector<std::string> paths;
};
