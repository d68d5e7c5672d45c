/*
 * Reads a sound file whole into memory, checks those bytes, then lets the library decode the same
 * bytes through a read-only packfile. The mem callbacks share one MemoryFile, whose place never
 * passes the end of its bytes.
 */
#include "platform/soundfile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/plainfile.h"
#include "files/wavcheck.h"

namespace {

// The bytes of a file, read through the library's packfile calls.
struct MemoryFile {
    // Borrowed: the vector must outlive the packfile.
    const std::vector<unsigned char>* bytes;
    std::size_t at;
};

MemoryFile& of(void* userdata) { return *static_cast<MemoryFile*>(userdata); }

int memClose(void*) { return 0; }

int memGetc(void* userdata) {
    MemoryFile& f = of(userdata);
    return f.at < f.bytes->size() ? (*f.bytes)[f.at++] : EOF;
}

int memUngetc(int c, void* userdata) {
    MemoryFile& f = of(userdata);
    // Steps back without storing c, so the next read gives the file's own byte again.
    if (f.at == 0) return EOF;
    --f.at;
    return c;
}

long memFread(void* out, long size, void* userdata) {
    MemoryFile& f = of(userdata);
    if (size <= 0) return 0;
    // Cut to what is left: 8 asked with 3 remaining copies 3, and at the end 0.
    const std::size_t n = std::min(static_cast<std::size_t>(size), f.bytes->size() - f.at);
    std::memcpy(out, f.bytes->data() + f.at, n);
    f.at += n;
    return static_cast<long>(n);
}

int memPutc(int, void*) { return EOF; }

long memFwrite(const void*, long, void*) { return 0; }

int memFseek(void* userdata, int offset) {
    MemoryFile& f = of(userdata);
    // Forward only, from the current place: at 4 of 10 bytes, 6 reaches the end and 7 is refused.
    if (offset < 0 || static_cast<std::size_t>(offset) > f.bytes->size() - f.at) return -1;
    f.at += static_cast<std::size_t>(offset);
    return 0;
}

int memFeof(void* userdata) {
    const MemoryFile& f = of(userdata);
    return f.at >= f.bytes->size();
}

int memFerror(void*) { return 0; }

const PACKFILE_VTABLE kMemoryVtable = {memClose,  memGetc,  memUngetc, memFread, memPutc,
                                      memFwrite, memFseek, memFeof,   memFerror};

}  // namespace

SAMPLE* loadSoundFile(const char* path, std::string* why) {
    std::vector<unsigned char> bytes;
    if (!readPlainFile(path, kMaxSoundFileBytes, &bytes, why)) return nullptr;
    *why = wavFault(bytes.data(), bytes.size());
    if (!why->empty()) return nullptr;
    MemoryFile file{&bytes, 0};
    PACKFILE* packed = pack_fopen_vtable(&kMemoryVtable, &file);
    SAMPLE* sample = packed ? load_wav_pf(packed) : nullptr;
    // Closed on success and failure alike, while file and bytes, both locals here, still exist.
    if (packed) pack_fclose(packed);
    if (!sample) *why = "the library could not read it";
    return sample;
}
