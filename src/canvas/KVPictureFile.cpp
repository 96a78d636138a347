// A picture's pixels handed to the file codecs of the platform.

#include "canvas/KVPictureFile.h"

#include "platform/Bmp.h"
#include "platform/Png.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

// The rows of a picture converted to 8-bit red-green-blue, or red-green-blue-opacity
// (straight, not premultiplied) with Alpha; they point into Converted.
TPixelRows PixelRowsOf(const QImage& Picture, bool Alpha, QImage& Converted) {
  // Converted owns the pixel memory the returned rows point into, so it must outlive every use of
  // them.
  Converted = Picture.convertToFormat(Alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  TPixelRows pixels;
  pixels.Width = Converted.width();
  // Bytes per pixel follow the converted format: 4 with opacity, 3 without.
  pixels.BytesPerPixel = Alpha ? 4 : 3;
  pixels.Alpha = Alpha;
  for (int y = 0; y < Converted.height(); ++y)
    pixels.Rows.push_back(Converted.constScanLine(y));
  return pixels;
}

bool PngBytes(const QImage& Picture, bool KeepAlpha, const std::string& Path, std::string& Png,
              std::string& Error) {
  // Declared here so the converted pixels live until EncodePng has read every row.
  QImage converted;
  if (EncodePng(PixelRowsOf(Picture, KeepAlpha, converted), Png, Error)) return true;
  // The codec's own message is kept inside parentheses after the path.
  Error = "Slika nije spremljena: " + Path + " (" + Error + ")";
  return false;
}

bool SavePng(const QImage& Picture, bool KeepAlpha, const std::string& Path, std::string& Error) {
  std::string png;
  // The && means the file is touched only after encoding succeeds.
  return PngBytes(Picture, KeepAlpha, Path, png, Error) && ReplaceFileContent(Path, png, Error);
}

}  // namespace

std::string BitmapFileBytes(const QImage& Bitmap) {
  // As in PngBytes, the converted picture lives until EncodeBmp has read every row.
  QImage converted;
  return EncodeBmp(PixelRowsOf(Bitmap, false, converted));
}

bool PngFileBytes(const QImage& Picture, const std::string& Path, std::string& Png, std::string& Error) {
  return PngBytes(Picture, false, Path, Png, Error);
}

bool SaveBitmapFile(const QImage& Bitmap, const std::string& Path, std::string& Error) {
  return ReplaceFileContent(Path, BitmapFileBytes(Bitmap), Error);
}

bool SavePngFile(const QImage& Picture, const std::string& Path, std::string& Error) {
  return SavePng(Picture, false, Path, Error);
}

bool SavePngFileWithAlpha(const QImage& Picture, const std::string& Path, std::string& Error) {
  return SavePng(Picture, true, Path, Error);
}

}  // namespace kv
