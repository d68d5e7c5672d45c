#include "harness/datafile_writer.h"

#include "font/datafile_writer.h"
#include "font/font_object.h"

DatafileObject dataObject(const std::string& bytes) {
    return {datId('D', 'A', 'T', 'A'), "STAND_IN", {bytes.begin(), bytes.end()}};
}

DatafileObject frameFontObject(int first, int last, int width, int height) {
    // Rows are padded to whole bytes: a width of 9 gives (9 + 7) / 8 = 2. The leftmost pixel is
    // the highest bit, so x = 8 sets 0x80 in the second byte.
    const int rowBytes = (width + 7) / 8;
    MonoGlyph frame;
    frame.width = width;
    frame.height = height;
    frame.bits.assign(static_cast<size_t>(rowBytes) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x == 0 || x == width - 1 || y == 0 || y == height - 1)
                frame.bits[static_cast<size_t>(y) * rowBytes + x / 8] |= 0x80u >> (x % 8);

    MonoFont font;
    font.height = height;
    font.ranges.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last)});
    // last is included: ' ' to '~' is 32 to 126, hence 95 copies of the frame.
    font.glyphs.emplace_back(static_cast<size_t>(last - first + 1), frame);
    return {DatafileWriter::kFontType, "FRAME_FONT", encodeFontObject(font)};
}

std::string datafileBytes(const std::vector<DatafileObject>& objects) {
    DatafileWriter writer;
    for (const DatafileObject& o : objects) writer.addObject(o.type, o.name, o.bytes);
    const std::vector<std::uint8_t> bytes = writer.bytes();
    return {bytes.begin(), bytes.end()};
}
