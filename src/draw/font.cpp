/*
 * Checks the font datafile and then loads a single object from it. The check is kept apart from
 * the load and hands over its findings in a FontFileCheck, so it can be done earlier; FontFile
 * calls the library's loader only when those findings are good.
 */
#include "draw/font.h"

#include "files/datafilecheck.h"
#include "files/plainfile.h"
#include "report/report.h"

FONT* game_font = font;

bool holdsGameFont(const std::vector<std::uint32_t>& objectTypes) {
    // The size is tested first, since a short datafile has no such entry to read.
    return objectTypes.size() > static_cast<std::size_t>(kFontObject) &&
           objectTypes[kFontObject] == static_cast<std::uint32_t>(DAT_FONT);
}

FontFileCheck checkFontFile(const std::string& path) {
    FontFileCheck check;
    std::vector<unsigned char> bytes;
    if (!readPlainFile(path.c_str(), kMaxDatafileBytes, &bytes, &check.fault, &check.missing))
        return check;
    std::vector<std::uint32_t> types;
    check.fault = datafileFault(bytes.data(), bytes.size(), &types);
    check.hasFont = check.fault.empty() && holdsGameFont(types);
    return check;
}

FontFile::FontFile(const std::string& path) : FontFile(path, checkFontFile(path)) {}

FontFile::FontFile(const std::string& path, const FontFileCheck& check) {
    // A missing font is no fault: the built-in one serves, as it always has.
    if (check.missing) return;
    if (!check.fault.empty()) {
        tell(shortPath(path) + ": " + check.fault + "; using the built-in font");
        return;
    }
    if (!check.hasFont) return;
    DATAFILE_INDEX* index = create_datafile_index(path.c_str());
    if (!index) return;
    object = load_datafile_object_indexed(index, kFontObject);
    // The index only serves to find the object, which stays loaded without it.
    destroy_datafile_index(index);
    // The file may have changed since it was checked.
    if (object && object->type != DAT_FONT) {
        // font() casts the data without looking at the type, so anything but a font must go.
        unload_datafile_object(object);
        object = nullptr;
    }
}

FontFile::~FontFile() {
    // Pointers obtained from font() are dead after this.
    if (object) unload_datafile_object(object);
}
