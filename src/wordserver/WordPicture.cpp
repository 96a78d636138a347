/*
 * Turns picture bytes into a PNG together with its size in pixels. Bytes that start with the PNG
 * signature and an IHDR header are kept unchanged, and their width and height are read from that
 * header. Any other bytes are decoded as a bitmap by DecodeBmp and encoded again by EncodePng.
 * LoadPicture reads a file and passes its bytes to PictureFromBytes, which names the picture in
 * every error message.
 */
#include "wordserver/WordPicture.h"

#include <cstdint>

#include "platform/Bmp.h"
#include "platform/Png.h"
#include "platform/SafeFile.h"

namespace kv::word {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Reads four bytes starting at At as an unsigned big-endian number; for example, bytes 00 00 01 00
// give 256. The caller must make sure that At + 4 does not exceed the size.
std::uint32_t BigEndian32(std::string_view Bytes, std::size_t At) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i)
    v = (v << 8) | static_cast<unsigned char>(Bytes[At + i]);
  return v;
}

}  // namespace

bool PictureFromBytes(std::string_view Bytes, const std::string& Name, TPngPicture& Picture,
                      std::string& Error) {
  Error.clear();
  // 24 bytes cover the 8-byte signature, the 4-byte chunk length, the "IHDR" type at 12 and the
  // two sizes at 16 and 20. Nothing after the header is checked.
  if (Bytes.size() >= 24 && Bytes.substr(0, 8) == kPngSignature && Bytes.substr(12, 4) == "IHDR") {
    const std::uint32_t width = BigEndian32(Bytes, 16), height = BigEndian32(Bytes, 20);
    // A zero size, or one that would not fit in an int, falls through to the bitmap decoder
    // instead of being stored.
    if (width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX) {
      Picture = {std::string(Bytes), static_cast<int>(width), static_cast<int>(height)};
      return true;
    }
  }
  TPixelRows bitmap;
  if (!DecodeBmp(Bytes, bitmap)) {
    Error = "Slika " + Name + " nije PNG ni nesažeta BMP slika od 24 ili 32 bita.";
    return false;
  }
  std::string png;
  // EncodePng fills Error itself, and that text is kept after the prefix.
  if (!EncodePng(bitmap, png, Error)) {
    Error = "Slika " + Name + " nije pretvorena u PNG: " + Error;
    return false;
  }
  Picture = {std::move(png), bitmap.Width, static_cast<int>(bitmap.Rows.size())};
  return true;
}

bool LoadPicture(const std::string& Path, TPngPicture& Picture, std::string& Error) {
  std::string bytes;
  if (!ReadFileContent(Path, bytes, Error)) return false;
  return PictureFromBytes(bytes, Path, Picture, Error);
}

}  // namespace kv::word
