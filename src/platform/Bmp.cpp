// Windows bitmap: 14-byte file header, an info header of at least 40 bytes, then the
// rows (bottom up unless the height is negative), each padded to a multiple of 4 bytes.

#include "platform/Bmp.h"

#include <cstdint>
#include <limits>

namespace kv {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;  // the smallest info header, the one written
constexpr std::uint32_t kUncompressed = 0;
// 96 dots per inch divided by 0.0254 metres per inch is about 3779.5, written as 3780.
constexpr std::uint32_t kPixelsPerMetre = 3780;  // 96 dpi

// Reads Size bytes starting at At, least significant first: bytes 36 00 00 00 (hex) give 54. The
// caller must make sure all Size bytes lie inside Bytes.
std::uint32_t LittleEndian(std::string_view Bytes, std::size_t At, int Size) {
  std::uint32_t v = 0;
  for (int i = Size - 1; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(Bytes[At + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

std::string EncodeBmp(const TPixelRows& Pixels) {
  constexpr std::uint32_t kHeaderBytes = kFileHeaderBytes + kInfoHeaderBytes;
  // A non-positive width or no rows both give a 0 x 0 file that holds only the 54 header bytes.
  const bool empty = Pixels.Width <= 0 || Pixels.Rows.empty();
  const std::uint32_t W = empty ? 0 : static_cast<std::uint32_t>(Pixels.Width),
                      H = empty ? 0 : static_cast<std::uint32_t>(Pixels.Rows.size());
  // Each row is padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
  const std::uint32_t stride = (3 * W + 3) / 4 * 4;
  const std::uint32_t pixelBytes = stride * H;
  std::string bytes(kHeaderBytes + pixelBytes, '\0');
  const auto put16 = [&](std::size_t At, std::uint32_t V) {
    bytes[At] = static_cast<char>(V & 0xFF);
    bytes[At + 1] = static_cast<char>((V >> 8) & 0xFF);
  };
  const auto put32 = [&](std::size_t At, std::uint32_t V) {
    put16(At, V & 0xFFFF);
    put16(At + 2, V >> 16);
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  // Fields left unwritten, such as compression and the colour counts, keep the zero fill. A
  // compression of zero means uncompressed.
  put32(2, kHeaderBytes + pixelBytes);
  put32(10, kHeaderBytes);
  put32(14, kInfoHeaderBytes);
  put32(18, W);
  put32(22, H);
  put16(26, 1);   // planes
  put16(28, 24);  // bits per pixel
  put32(34, pixelBytes);
  put32(38, kPixelsPerMetre);
  put32(42, kPixelsPerMetre);
  // The file keeps blue, green, red.
  const std::size_t step = static_cast<std::size_t>(Pixels.BytesPerPixel);
  // Green is always at index 1. A blue-green-red source copies straight through, while a
  // red-green-blue source swaps its first and third bytes.
  const int red = Pixels.Bgr ? 2 : 0, blue = Pixels.Bgr ? 0 : 2;
  for (std::uint32_t y = 0; y < H; ++y) {
    // File rows run bottom up, so file row 0 takes the last source row.
    const unsigned char* src = Pixels.Rows[H - 1 - y];
    // The padding bytes at the end of each row keep their zero fill.
    char* dst = bytes.data() + kHeaderBytes + static_cast<std::size_t>(y) * stride;
    // Advancing by step lets 4-byte pixels skip their fourth byte.
    for (std::uint32_t x = 0; x < W; ++x, src += step, dst += 3) {
      dst[0] = static_cast<char>(src[blue]);
      dst[1] = static_cast<char>(src[1]);
      dst[2] = static_cast<char>(src[red]);
    }
  }
  return bytes;
}

bool DecodeBmp(std::string_view Bytes, TPixelRows& Pixels) {
  // The file header and the smallest info header must both be present before any field is read.
  // The last field read ends at byte 34, inside these 54 bytes.
  if (Bytes.size() < kFileHeaderBytes + kInfoHeaderBytes || Bytes.substr(0, 2) != "BM") return false;
  const std::uint32_t dataOffset = LittleEndian(Bytes, 10, 4);
  const std::uint32_t infoSize = LittleEndian(Bytes, 14, 4);
  // Read as signed, so a negative height marks rows stored top down.
  const auto width = static_cast<std::int32_t>(LittleEndian(Bytes, 18, 4));
  const auto height = static_cast<std::int32_t>(LittleEndian(Bytes, 22, 4));
  const std::uint32_t bitsPerPixel = LittleEndian(Bytes, 28, 2);
  const std::uint32_t compression = LittleEndian(Bytes, 30, 4);
  if (infoSize < kInfoHeaderBytes || compression != kUncompressed ||
      (bitsPerPixel != 24 && bitsPerPixel != 32))
    return false;
  // The most negative height is refused. Any other negative height is negated below in 64 bits.
  if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min()) return false;
  const bool bottomUp = height > 0;
  const std::uint64_t rows = bottomUp ? height : -static_cast<std::int64_t>(height);
  // Stride example: a width of 5 at 24 bits gives (120 + 31) / 32 * 4 = 16 bytes; at 32 bits it
  // gives 20.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  // The offset is tested first, so the subtraction cannot wrap.
  if (dataOffset > Bytes.size() || stride * rows > Bytes.size() - dataOffset) return false;
  Pixels.Width = width;
  Pixels.BytesPerPixel = static_cast<int>(bitsPerPixel / 8);
  Pixels.Bgr = true;
  Pixels.Alpha = false;
  // The rows point into Bytes and no pixel is copied, so Bytes must outlive every use of Pixels.
  Pixels.Rows.resize(rows);
  const auto* first = reinterpret_cast<const unsigned char*>(Bytes.data()) + dataOffset;
  for (std::uint64_t y = 0; y < rows; ++y)
    Pixels.Rows[y] = first + stride * (bottomUp ? rows - 1 - y : y);
  return true;
}

}  // namespace kv
