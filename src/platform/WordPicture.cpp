#include "platform/WordPicture.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "platform/SafeFile.h"

namespace kv::word {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
// The fastest deflate and no row filter: the drawings are mostly white and shrink
// to a fiftieth even so; a filter would cost more time than it saves bytes.
constexpr int kPngLevel = 1;
constexpr std::size_t kBmpFileHeader = 14;
constexpr std::uint32_t kBmpInfoHeaderMin = 40;
constexpr std::uint32_t kBmpUncompressed = 0;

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

// Uncompressed pixel rows in the file's own bytes, blue-green-red order.
struct TBitmapRows {
  std::vector<const unsigned char*> Rows;  // top row first
  int Width = 0, Height = 0;
  int BytesPerPixel = 0;
};

bool ParseBitmap(std::string_view Bytes, TBitmapRows& Bitmap) {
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
  if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min()) return false;
  const bool bottomUp = height > 0;
  const std::uint64_t rows = bottomUp ? height : -static_cast<std::int64_t>(height);
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  if (dataOffset > Bytes.size() || stride * rows > Bytes.size() - dataOffset) return false;
  Bitmap.Width = width;
  Bitmap.Height = static_cast<int>(rows);
  Bitmap.BytesPerPixel = static_cast<int>(bitsPerPixel / 8);
  Bitmap.Rows.resize(rows);
  const auto* first = reinterpret_cast<const unsigned char*>(Bytes.data()) + dataOffset;
  for (std::uint64_t y = 0; y < rows; ++y)
    Bitmap.Rows[y] = first + stride * (bottomUp ? rows - 1 - y : y);
  return true;
}

struct TPngOutput {
  std::string Bytes;
  std::string Message;
};

void AppendPngData(png_structp Png, png_bytep Data, png_size_t Size) {
  auto* out = static_cast<TPngOutput*>(png_get_io_ptr(Png));
  try {
    out->Bytes.append(reinterpret_cast<const char*>(Data), Size);
  } catch (const std::bad_alloc&) {
    png_error(Png, "nema dovoljno memorije");
  }
}

void FlushPngData(png_structp) {}

void RaisePngError(png_structp Png, png_const_charp Message) {
  static_cast<TPngOutput*>(png_get_error_ptr(Png))->Message = Message;
  png_longjmp(Png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

// libpng reports errors by a long jump back here; nothing between setjmp and the
// jump owns resources that the jump would skip.
bool EncodePng(const TBitmapRows& Bitmap, TPngOutput& Out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &Out, RaisePngError, IgnorePngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &Out, AppendPngData, FlushPngData);
  png_set_IHDR(png, info, static_cast<png_uint_32>(Bitmap.Width), static_cast<png_uint_32>(Bitmap.Height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kPngLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  png_set_bgr(png);
  if (Bitmap.BytesPerPixel == 4) png_set_filler(png, 0, PNG_FILLER_AFTER);
  png_write_image(png, const_cast<png_bytepp>(Bitmap.Rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool PictureFromBytes(std::string_view Bytes, const std::string& Name, TPngPicture& Picture,
                      std::string& Error) {
  Error.clear();
  if (Bytes.size() >= 24 && Bytes.substr(0, 8) == kPngSignature && Bytes.substr(12, 4) == "IHDR") {
    const std::uint32_t width = BigEndian32(Bytes, 16), height = BigEndian32(Bytes, 20);
    if (width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX) {
      Picture = {std::string(Bytes), static_cast<int>(width), static_cast<int>(height)};
      return true;
    }
  }
  TBitmapRows bitmap;
  if (!ParseBitmap(Bytes, bitmap)) {
    Error = "Slika " + Name + " nije PNG ni nesažeta BMP slika od 24 ili 32 bita.";
    return false;
  }
  TPngOutput out;
  if (!EncodePng(bitmap, out)) {
    Error = "Slika " + Name + " nije pretvorena u PNG (" + out.Message + ").";
    return false;
  }
  Picture = {std::move(out.Bytes), bitmap.Width, bitmap.Height};
  return true;
}

bool LoadPicture(const std::string& Path, TPngPicture& Picture, std::string& Error) {
  std::string bytes;
  if (!ReadFileContent(Path, bytes, Error)) return false;
  return PictureFromBytes(bytes, Path, Picture, Error);
}

}  // namespace kv::word
