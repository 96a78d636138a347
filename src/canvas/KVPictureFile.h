// The painter's pictures saved as files: Windows bitmaps for the Word report and PNG
// for the batch program's pages and the program's icon. Every save replaces an
// earlier file only once the new one is complete.
#pragma once

#include <QImage>
#include <string>

namespace kv {

// The bytes of a Windows bitmap file of a picture (24 bits per pixel).
std::string BitmapFileBytes(const QImage& Bitmap);
// The bytes of a PNG file of a picture (compressed for speed, without opacity); false
// with a Croatian Error naming Path, the file they are meant for.
[[nodiscard]] bool PngFileBytes(const QImage& Picture, const std::string& Path, std::string& Png,
                                std::string& Error);

// Saves a picture as a Windows bitmap file (24 bits per pixel); false with a
// Croatian Error.
[[nodiscard]] bool SaveBitmapFile(const QImage& Bitmap, const std::string& Path, std::string& Error);
// Saves a picture as a PNG file (compressed for speed, without opacity); false with a
// Croatian Error.
[[nodiscard]] bool SavePngFile(const QImage& Picture, const std::string& Path, std::string& Error);
// SavePngFile keeping the picture's opacity, so that transparent pixels stay so.
[[nodiscard]] bool SavePngFileWithAlpha(const QImage& Picture, const std::string& Path, std::string& Error);

}  // namespace kv
