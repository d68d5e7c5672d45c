#include "draw/font.h"

#include <string>
#include <vector>

#include "files/datafilecheck.h"
#include "files/plainfile.h"
#include "report/report.h"

FONT* game_font = font;

DATAFILE* loadFontDatafile(const char* path) {
    std::vector<unsigned char> bytes;
    std::string why;
    bool missing = false;
    // A missing font is no fault: the built-in one serves, as it always has.
    if (!readPlainFile(path, kMaxDatafileBytes, &bytes, &why, &missing) && missing)
        return nullptr;
    if (why.empty()) why = datafileFault(bytes.data(), bytes.size());
    if (why.empty()) return load_datafile(path);
    tell(shortPath(path) + ": " + why + "; using the built-in font");
    return nullptr;
}

FONT* fontFromDatafile(const DATAFILE* data) {
    if (!data) return nullptr;
    for (int i = 0; i < kFontObject; ++i)
        if (data[i].type == DAT_END) return nullptr;
    if (data[kFontObject].type != DAT_FONT) return nullptr;
    return static_cast<FONT*>(data[kFontObject].dat);
}
