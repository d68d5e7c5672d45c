/*
 * Small file helpers for the tests: whole-file reads and writes, and a temporary folder that lives
 * as long as its object.
 */
#include "harness/files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushed before judging, since a full disk may show only when the buffer is written out.
    return static_cast<bool>(out.flush());
}

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "enclose-test-XXXXXX").string();
    // Without a folder of its own a test would write beside the system's files.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    // mkdtemp has replaced the X's in place, so pattern now holds the real path.
    root = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
}
