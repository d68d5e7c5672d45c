#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Reads the file at path into bytes, its first readAtMost bytes when longer, when it
// is a plain file of at most maxBytes bytes. Never blocks on a pipe or device of that
// name. On failure returns false and says why in a few words ("not a plain file",
// "larger than ... bytes", the system's reason); missing is set when nothing at all
// lies at path. fileBytes, when given, gets the whole file's size on success.
bool readPlainFile(const char* path, std::size_t maxBytes, std::vector<unsigned char>* bytes,
                   std::string* why, bool* missing = nullptr,
                   std::size_t readAtMost = static_cast<std::size_t>(-1),
                   std::size_t* fileBytes = nullptr);
