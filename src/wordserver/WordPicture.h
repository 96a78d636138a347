// Pictures for the built-in word processor's documents, which carry them as PNG: a
// Windows bitmap (24 or 32 bits per pixel, uncompressed) is converted, a PNG file is
// taken as it is.
#pragma once

#include <string>
#include <string_view>

namespace kv::word {

struct TPngPicture {
  std::string Png;
  int Width = 0, Height = 0;  // pixels
};

// The picture in a file; false with a Croatian Error when it cannot be read or is
// neither a Windows bitmap of that kind nor a PNG.
[[nodiscard]] bool LoadPicture(const std::string& Path, TPngPicture& Picture, std::string& Error);

// The same for bytes already read; Name stands in the error message.
[[nodiscard]] bool PictureFromBytes(std::string_view Bytes, const std::string& Name, TPngPicture& Picture,
                                    std::string& Error);

}  // namespace kv::word
