#include "datafile_writer.h"

namespace {
// The magic numbers of allegro/file.h and allegro/datafile.h; this tool does not link
// the library.
constexpr uint32_t kNoPackMagic = 0x736C682E;  // "slh."
constexpr uint32_t kDatMagic = datId('A', 'L', 'L', '.');
constexpr uint32_t kPropMagic = datId('p', 'r', 'o', 'p');
constexpr uint32_t kNameProp = datId('N', 'A', 'M', 'E');
}  // namespace

void putBe16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    putBe16(out, uint16_t(v >> 16));
    putBe16(out, uint16_t(v));
}

void DatafileWriter::addObject(uint32_t type, const std::string& name,
                               const std::vector<uint8_t>& data) {
    objects.push_back({type, name, data});
}

std::vector<uint8_t> DatafileWriter::bytes() const {
    std::vector<uint8_t> out;
    putBe32(out, kNoPackMagic);
    putBe32(out, kDatMagic);
    putBe32(out, uint32_t(objects.size()));
    for (const Object& o : objects) {
        putBe32(out, kPropMagic);
        putBe32(out, kNameProp);
        putBe32(out, uint32_t(o.name.size()));
        out.insert(out.end(), o.name.begin(), o.name.end());
        putBe32(out, o.type);
        // Stored size and unpacked size agree: the object is not compressed.
        putBe32(out, uint32_t(o.data.size()));
        putBe32(out, uint32_t(o.data.size()));
        out.insert(out.end(), o.data.begin(), o.data.end());
    }
    return out;
}
