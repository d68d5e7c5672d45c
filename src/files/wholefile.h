#pragma once

#include <cstddef>
#include <functional>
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

// A temporary file of path is named path + kTempInfix + kTempSuffixChars letters or
// digits, unique in its folder.
constexpr const char* kTempInfix = ".tmp";
constexpr int kTempSuffixChars = 6;

// Removes from folder the temporary files that writes killed before their rename left:
// those named "<base>" + kTempInfix + kTempSuffixChars letters or digits, for any base
// that isBase takes, and only plain files of one link. Only safe while no other writer
// of such files is at work.
void removeLeftoverTemps(const std::string& folder,
                         const std::function<bool(const std::string& base)>& isBase);

// Replaces the file at path with size bytes, whole or not at all: a temporary file of a
// unique name ("<path>.tmpXXXXXX") in the same folder is written, synced and renamed
// over path, then the folder is synced. The new file gets exactly mode (the umask does
// not apply). A link at path is replaced, not written through. The folder must exist.
// On failure nothing at path changes, the temporary is removed and why says what failed
// with the system's reason.
bool writeFileWhole(const std::string& path, const void* bytes, std::size_t size, unsigned mode,
                    std::string* why);

// The folder of path: "." for a bare name, "/" for a name at the root.
std::string folderOf(const std::string& path);

// Makes a rename in path's folder durable. Some file systems refuse; the renamed file is
// in place either way.
void syncFolderOf(const std::string& path);
