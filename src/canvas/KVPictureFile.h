// The painter's pictures saved as files: Windows bitmaps for the Word report and PNG
// for the batch program's pages and the program's icon. Every save replaces an
// earlier file only once the new one is complete.
#pragma once

#include <QImage>
#include <string>

namespace kv {

// Saves a picture as a Windows bitmap file (24 bits per pixel); false with a
// Croatian Error.
bool SaveBitmapFile(const QImage& Bitmap, const std::string& Path, std::string& Error);
// Saves a picture as a PNG file (compressed for speed, without opacity); false with a
// Croatian Error.
bool SavePngFile(const QImage& Picture, const std::string& Path, std::string& Error);
// SavePngFile keeping the picture's opacity, so that transparent pixels stay so.
bool SavePngFileWithAlpha(const QImage& Picture, const std::string& Path, std::string& Error);

}  // namespace kv
