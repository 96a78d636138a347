// PNG files of 8-bit colour pictures, with or without opacity, through libpng, made
// for speed: zlib's fastest level and no row filter. The report pictures are mostly
// white and shrink to about a fiftieth all the same; a filter costs more time than
// it saves bytes.
#pragma once

#include <string>
#include <vector>

namespace kv {

// Pixel rows of a picture, top row first, in memory the caller keeps.
struct TPixelRows {
  std::vector<const unsigned char*> Rows;
  int Width = 0;
  int BytesPerPixel = 3;  // 3, or 4 with a fourth byte that is left out unless Alpha
  bool Bgr = false;       // blue-green-red order (Windows bitmaps) instead of red-green-blue
  // The fourth of 4 bytes is the opacity (0 transparent, not premultiplied), kept as
  // the PNG colour type with alpha.
  bool Alpha = false;
};

// The bytes of a PNG file of the pixels; false with a Croatian Error.
bool EncodePng(const TPixelRows& Pixels, std::string& Png, std::string& Error);

}  // namespace kv
