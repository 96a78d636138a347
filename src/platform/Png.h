// PNG files of 8-bit colour pictures, with or without opacity, through libpng, made
// for speed: zlib's fastest level and no row filter. The report pictures are mostly
// white and shrink to about a fiftieth all the same; a filter costs more time than
// it saves bytes.
#pragma once

#include <string>

#include "platform/PixelRows.h"

namespace kv {

// The bytes of a PNG file of the pixels; false with a Croatian Error.
[[nodiscard]] bool EncodePng(const TPixelRows& Pixels, std::string& Png, std::string& Error);

}  // namespace kv
