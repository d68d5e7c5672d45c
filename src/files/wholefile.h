#pragma once

#include <cstddef>
#include <string>

// Writing files so that a crash, a full disk or a killed process leaves the old file or
// the new one, never a mix.

// True when a folder lies at path, links followed.
bool isFolder(const std::string& path);

// Makes folder and its missing parents with mode 0700. True when it is a folder.
bool makePrivateFolders(const std::string& folder);

// Writes all size bytes at fd's offset, going on after interruptions. False on failure,
// errno set.
bool writeFully(int fd, const void* data, std::size_t size);

// Replaces the file at path with text: a temporary file beside it (mode 0600) written,
// flushed to the disk and renamed over it. Missing folders on the way are made private.
// False on failure, with the old file untouched and no temporary left.
bool writeWholeFile(const std::string& path, const std::string& text);
