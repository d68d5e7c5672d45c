#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

// The font of all text. Points at the library's font until the game's font loads;
// never owned.
extern FONT* game_font;

// Under the game's data folder.
constexpr const char* kFontDatafile = "pics/fonts.dat";
constexpr int kFontObject = 22;

// True when a datafile whose objects have these types (in order) holds a font at
// object 22.
bool holdsGameFont(const std::vector<std::uint32_t>& objectTypes);

// What reading the font datafile at path found: nothing there, or why the library's
// loader must not have it (empty when it may), and whether object 22 is a font.
// Touches no library state, so it may run on a thread of its own while the window
// opens.
struct FontFileCheck {
    bool missing = false;
    std::string fault;
    bool hasFont = false;
};
FontFileCheck checkFontFile(const std::string& path);

// The game's font: object 22 of the font datafile, loaded alone (the other objects
// are other sizes the game never draws with). Holds no font when the file is missing
// or has no font there; a file that is there but not a datafile the game can load
// safely never reaches the library's loader: one line on stderr names it and says
// the built-in font is used instead.
class FontFile {
public:
    // Checks the file first.
    explicit FontFile(const std::string& path);
    // With the file at path checked already as check found.
    FontFile(const std::string& path, const FontFileCheck& check);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // The font, or null.
    FONT* font() const { return object ? static_cast<FONT*>(object->dat) : nullptr; }

private:
    DATAFILE* object = nullptr;
};
