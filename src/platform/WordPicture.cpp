/*
 * Turns picture bytes into a PNG with its pixel size. A PNG is kept byte for byte, with its size
 * read from the IHDR chunk. An uncompressed 24 or 32 bit BMP is parsed into row pointers into the
 * caller's bytes and then encoded by EncodePng, so those bytes must outlive the encoding, as they
 * do inside PictureFromBytes. LoadPicture reads a file and takes the same path.
 */
#include "platform/WordPicture.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Png.h"
#include "platform/SafeFile.h"

namespace kv::word {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::size_t kBmpFileHeader = 14;
constexpr std::uint32_t kBmpInfoHeaderMin = 40;
constexpr std::uint32_t kBmpUncompressed = 0;

// Size bytes from At, least significant first: 36 00 00 00 (hex) gives 54. The caller checks the
// bounds.
std::uint32_t LittleEndian(std::string_view Bytes, std::size_t At, int Size) {
  std::uint32_t v = 0;
  for (int i = Size - 1; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(Bytes[At + static_cast<std::size_t>(i)]);
  return v;
}

std::uint32_t BigEndian32(std::string_view Bytes, std::size_t At) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i)
    v = (v << 8) | static_cast<unsigned char>(Bytes[At + i]);
  return v;
}

// The uncompressed pixel rows of a Windows bitmap, in the file's own bytes.
bool ParseBitmap(std::string_view Bytes, TPixelRows& Bitmap) {
  // 14 header bytes plus a 40 byte info header make 54, which covers every field read below; the
  // last one ends at offset 34.
  if (Bytes.size() < kBmpFileHeader + kBmpInfoHeaderMin || Bytes.substr(0, 2) != "BM") return false;
  const std::uint32_t dataOffset = LittleEndian(Bytes, 10, 4);
  const std::uint32_t infoSize = LittleEndian(Bytes, 14, 4);
  const auto width = static_cast<std::int32_t>(LittleEndian(Bytes, 18, 4));
  const auto height = static_cast<std::int32_t>(LittleEndian(Bytes, 22, 4));
  const std::uint32_t bitsPerPixel = LittleEndian(Bytes, 28, 2);
  const std::uint32_t compression = LittleEndian(Bytes, 30, 4);
  if (infoSize < kBmpInfoHeaderMin || compression != kBmpUncompressed ||
      (bitsPerPixel != 24 && bitsPerPixel != 32))
    return false;
  // A negative height marks rows stored top-down. The least int32 is refused because its row count
  // would not fit the int height the picture is given.
  if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min()) return false;
  const bool bottomUp = height > 0;
  const std::uint64_t rows = bottomUp ? height : -static_cast<std::int64_t>(height);
  // Rows are padded to whole 4 byte words: width 3 at 24 bits is 72 bits, and (72 + 31) / 32 * 4 =
  // 12 bytes.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  if (dataOffset > Bytes.size() || stride * rows > Bytes.size() - dataOffset) return false;
  Bitmap.Width = width;
  Bitmap.BytesPerPixel = static_cast<int>(bitsPerPixel / 8);
  Bitmap.Bgr = true;
  Bitmap.Rows.resize(rows);
  const auto* first = reinterpret_cast<const unsigned char*>(Bytes.data()) + dataOffset;
  for (std::uint64_t y = 0; y < rows; ++y)
    Bitmap.Rows[y] = first + stride * (bottomUp ? rows - 1 - y : y);
  return true;
}

}  // namespace

bool PictureFromBytes(std::string_view Bytes, const std::string& Name, TPngPicture& Picture,
                      std::string& Error) {
  Error.clear();
  // IHDR must follow the 8 byte signature and the 4 byte chunk length. Its type therefore sits at
  // 12, with width and height at 16 and 20, hence the 24 byte minimum.
  if (Bytes.size() >= 24 && Bytes.substr(0, 8) == kPngSignature && Bytes.substr(12, 4) == "IHDR") {
    const std::uint32_t width = BigEndian32(Bytes, 16), height = BigEndian32(Bytes, 20);
    if (width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX) {
      Picture = {std::string(Bytes), static_cast<int>(width), static_cast<int>(height)};
      return true;
    }
  }
  TPixelRows bitmap;
  if (!ParseBitmap(Bytes, bitmap)) {
    Error = "Slika " + Name + " nije PNG ni nesažeta BMP slika od 24 ili 32 bita.";
    return false;
  }
  std::string png;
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
