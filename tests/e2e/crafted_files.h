#pragma once

#include <string>

// Bytes of files made by hand for the tests: numbers in either byte order, and pictures
// that break the library's loaders or keep them busy for seconds.
std::string le16(unsigned v);
std::string le32(unsigned v);
std::string be16(unsigned v);
std::string be32(unsigned v);

// An LBM whose colour map of 300 entries overruns the loader's 256 on its stack.
std::string lbmWithLongColourMap();
// A 1 by 1 TGA whose first run repeats its pixel 128 times, past the row's buffer.
std::string tgaRunPastItsRow();
// Found by the long fuzzer runs; each passes the header check. An 8-bit BMP packed as
// 4-bit runs whose stream breaks off in an escape after its last row: the loader writes
// on past its rows.
std::string bmpRunsPastItsRows();
// A 16 by 1 BMP stored top down (a negative height), which the loader takes for a
// negative size to allocate.
std::string bmpTopDown();
// A 3 by 1 colour-mapped TGA whose map of 1024 entries has entries of no bits: the
// loader reads them all into room for 256.
std::string tgaColourMapOfNoBits();
// A 16 by 8 LBM of no bit planes, which the loader decodes for seconds.
std::string lbmWithNoPlanes();
// Small files whose decoding the library's loaders drag out for seconds, each to skip a
// length that its header claims, 2 GB, one byte at a time: a 1 by 1 BMP whose pixels lie
// that far on, and an LBM with a chunk that long.
std::string bmpPixelsFarOn();
std::string lbmWithLongChunk();
// A 4096 by 4096 interlaced 16-bit RGBA PNG of zeros: seconds of decoding from 1.1 MB.
std::string slowPng();
// A valid 4096 by 4096 8-bit RGBA PNG of zeros in about 60 KB: the largest picture the
// game takes, a side and 64 MB decoded.
std::string largePng();
