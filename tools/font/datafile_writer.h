#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A four-letter datafile type or property id, as the library's DAT_ID.
constexpr uint32_t datId(char a, char b, char c, char d) {
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) |
           (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d));
}

// Builds an uncompressed Allegro 4 datafile in memory: objects in the order they are
// added, each with a NAME property, numbers big-endian as the loader expects.
class DatafileWriter {
public:
    static constexpr uint32_t kFontType = datId('F', 'O', 'N', 'T');

    void addObject(uint32_t type, const std::string& name, const std::vector<uint8_t>& data);
    // The whole file, ready to be written out.
    std::vector<uint8_t> bytes() const;

private:
    struct Object {
        uint32_t type;
        std::string name;
        std::vector<uint8_t> data;
    };
    std::vector<Object> objects;
};

// Big-endian appenders shared with the encoders of object contents.
void putBe16(std::vector<uint8_t>& out, uint16_t v);
void putBe32(std::vector<uint8_t>& out, uint32_t v);
