// Windows bitmap files (BMP) of 8-bit colour pictures: written with 24 bits per
// pixel, rows bottom up, for the report pictures; read when uncompressed with 24 or
// 32 bits per pixel, bottom up or top down, for the pictures of documents.
#pragma once

#include <string>
#include <string_view>

#include "platform/PixelRows.h"

namespace kv {

// The bytes of a 24-bit Windows bitmap file of the pixels (3 or 4 bytes each, a
// fourth byte left out) at 96 dots per inch; an empty picture gives a file of 0 x 0.
std::string EncodeBmp(const TPixelRows& Pixels);

// The pixel rows of a Windows bitmap file, pointing into Bytes (blue-green-red, 3 or
// 4 bytes per pixel, top row first); false when Bytes are not an uncompressed bitmap
// of 24 or 32 bits per pixel whose rows all lie inside them.
bool DecodeBmp(std::string_view Bytes, TPixelRows& Pixels);

}  // namespace kv
