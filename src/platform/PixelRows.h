// Pixel rows of an 8-bit colour picture in memory someone else keeps: what the
// picture file codecs (Bmp, Png) read and write, without any picture library.
#pragma once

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

}  // namespace kv
