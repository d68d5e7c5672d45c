#pragma once

#include <cstddef>
#include <string>

// Replaces the file at path with size bytes, whole or not at all: a temporary file of a
// unique name ("<path>.tmpXXXXXX") in the same folder is written, synced and renamed
// over path, then the folder is synced. The new file gets exactly mode (the umask does
// not apply). A link at path is replaced, not written through. The folder must exist.
// On failure nothing at path changes, the temporary is removed and why says what failed
// with the system's reason.
bool writeFileWhole(const std::string& path, const void* bytes, std::size_t size, unsigned mode,
                    std::string* why);
