// Windows bitmap files: the header and the padded rows bottom up as written, written
// pixels read back unchanged in either byte order, and the files the reader refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Bmp.h"

namespace kv {
namespace {

constexpr int kWidth = 3, kHeight = 2;  // 3 pixels of 3 bytes make rows that need padding

std::uint32_t Field(const std::string& Bytes, std::size_t At, int Size) {
  std::uint32_t v = 0;
  for (int i = Size - 1; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(Bytes[At + static_cast<std::size_t>(i)]);
  return v;
}

// A picture whose every byte differs: channel c of pixel (x, y) is 16 * y + 4 * x + c.
struct TPicture {
  std::vector<std::vector<unsigned char>> Bytes;
  TPixelRows Rows;
  TPicture(int BytesPerPixel, bool Bgr) {
    for (int y = 0; y < kHeight; ++y) {
      Bytes.emplace_back();
      for (int x = 0; x < kWidth; ++x)
        for (int c = 0; c < BytesPerPixel; ++c)
          Bytes.back().push_back(static_cast<unsigned char>(16 * y + 4 * x + c));
    }
    for (const auto& row : Bytes)
      Rows.Rows.push_back(row.data());
    Rows.Width = kWidth;
    Rows.BytesPerPixel = BytesPerPixel;
    Rows.Bgr = Bgr;
  }
};

TEST(Bmp, WrittenFileHasItsHeaderAndPaddedRowsBottomUp) {
  const std::string bytes = EncodeBmp(TPicture(3, false).Rows);
  constexpr std::size_t kStride = 12;  // 9 bytes of pixels and 3 of padding
  ASSERT_EQ(bytes.size(), 54 + kStride * kHeight);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(Field(bytes, 2, 4), bytes.size());
  EXPECT_EQ(Field(bytes, 10, 4), 54u);  // pixels after the two headers
  EXPECT_EQ(Field(bytes, 14, 4), 40u);
  EXPECT_EQ(Field(bytes, 18, 4), 3u);
  EXPECT_EQ(Field(bytes, 22, 4), 2u);  // positive: bottom up
  EXPECT_EQ(Field(bytes, 28, 2), 24u);
  EXPECT_EQ(Field(bytes, 30, 4), 0u);  // uncompressed
  EXPECT_EQ(Field(bytes, 34, 4), kStride * kHeight);
  EXPECT_EQ(Field(bytes, 38, 4), 3780u);  // 96 dpi
  // The first stored row is the picture's bottom row (y = 1), blue first.
  EXPECT_EQ(static_cast<unsigned char>(bytes[54]), 16 + 2);
  EXPECT_EQ(static_cast<unsigned char>(bytes[56]), 16);
  EXPECT_EQ(bytes.substr(54 + 9, 3), std::string(3, '\0'));
  EXPECT_EQ(static_cast<unsigned char>(bytes[54 + kStride + 3 + 2]), 4);  // red of (1, 0)

  EXPECT_EQ(EncodeBmp(TPixelRows()).size(), 54u);
}

TEST(Bmp, WrittenPixelsReadBackInTheirColours) {
  struct Case {
    const char* Name;
    int BytesPerPixel;
    bool Bgr;
  };
  for (const Case& c :
       {Case{"red-green-blue", 3, false}, Case{"blue-green-red with a fourth byte", 4, true}}) {
    const TPicture picture(c.BytesPerPixel, c.Bgr);
    const std::string bytes = EncodeBmp(picture.Rows);
    TPixelRows back;
    ASSERT_TRUE(DecodeBmp(bytes, back)) << c.Name;
    ASSERT_EQ(back.Width, kWidth);
    ASSERT_EQ(back.Rows.size(), static_cast<std::size_t>(kHeight));
    EXPECT_EQ(back.BytesPerPixel, 3);
    EXPECT_TRUE(back.Bgr);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const unsigned char* in = picture.Rows.Rows[y] + c.BytesPerPixel * x;
        const unsigned char* out = back.Rows[y] + 3 * x;
        const int red = c.Bgr ? 2 : 0, blue = c.Bgr ? 0 : 2;
        EXPECT_EQ(out[2], in[red]) << c.Name << " " << x << "," << y;
        EXPECT_EQ(out[1], in[1]) << c.Name << " " << x << "," << y;
        EXPECT_EQ(out[0], in[blue]) << c.Name << " " << x << "," << y;
      }
  }
}

TEST(Bmp, ReaderTakesTopDownRowsAndRefusesWhatItCannotRead) {
  const std::string good = EncodeBmp(TPicture(3, false).Rows);
  const auto with = [&](std::size_t At, std::uint32_t Value, int Size) {
    std::string b = good;
    for (int i = 0; i < Size; ++i)
      b[At + static_cast<std::size_t>(i)] = static_cast<char>((Value >> (8 * i)) & 0xFF);
    return b;
  };
  TPixelRows rows;
  const std::string topDown = with(22, static_cast<std::uint32_t>(-kHeight), 4);
  ASSERT_TRUE(DecodeBmp(topDown, rows));
  ASSERT_EQ(rows.Rows.size(), static_cast<std::size_t>(kHeight));
  // Top down, the first stored row is the picture's top row.
  EXPECT_EQ(rows.Rows[0], reinterpret_cast<const unsigned char*>(topDown.data()) + 54);

  struct Case {
    const char* Name;
    std::string Bytes;
  };
  const Case cases[] = {
      {"shorter than its headers", good.substr(0, 53)},
      {"no BM signature", with(0, 'P' | 'K' << 8, 2)},
      {"info header too small", with(14, 12, 4)},
      {"compressed", with(30, 1, 4)},
      {"8 bits per pixel", with(28, 8, 2)},
      {"no width", with(18, 0, 4)},
      {"no height", with(22, 0, 4)},
      {"pixels cut short", good.substr(0, good.size() - 1)},
      {"pixels beyond the end", with(10, static_cast<std::uint32_t>(good.size() + 1), 4)},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(DecodeBmp(c.Bytes, rows)) << c.Name;
}

}  // namespace
}  // namespace kv
