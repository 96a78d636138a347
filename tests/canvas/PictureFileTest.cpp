// The painter's pictures written as Windows bitmaps and PNG files, read back by Qt's
// own image readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "canvas/KVCanvas.h"
#include "canvas/KVPictureFile.h"
#include "platform/SafeFile.h"

namespace kv {
namespace {

TEST(PictureFile, BitmapFilesAre24BitBmp) {
  const std::string dir = testing::TempDir() + "kv_canvas_test";
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/kv_logo.bmp";
  // An odd width makes every row carry padding.
  const QImage logo = RenderLogoBitmap(301, 60, true);
  std::string error;
  ASSERT_TRUE(SaveBitmapFile(logo, path, error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadFileContent(path, bytes, error)) << error;
  ASSERT_EQ(bytes.size(), 54u + 904u * 60u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);  // bits per pixel
  const QImage back(QString::fromStdString(path));
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB888), logo);
  EXPECT_FALSE(SaveBitmapFile(logo, dir + "/no/such/folder/x.bmp", error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(dir);
}

// The batch program's pictures: PNG files that read back pixel for pixel.
TEST(PictureFile, PngFilesReadBackExactly) {
  const std::string dir = testing::TempDir() + "kv_canvas_png_test";
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/logo.png";
  const QImage logo = RenderLogoBitmap(301, 60, true);
  std::string error;
  ASSERT_TRUE(SavePngFile(logo, path, error)) << error;
  const QImage back(QString::fromStdString(path), "PNG");
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB888), logo);
  EXPECT_FALSE(SavePngFile(logo, dir + "/no/such/folder/x.png", error));
  EXPECT_NE(error.find("x.png"), std::string::npos) << error;
  EXPECT_FALSE(SavePngFile(QImage(), dir + "/empty.png", error));
  std::filesystem::remove_all(dir);
}

// The program's icon: its corners outside the rounded emblem stay transparent.
TEST(PictureFile, IconPngKeepsItsTransparentCorners) {
  const std::string dir = testing::TempDir() + "kv_canvas_icon_test";
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/icon.png";
  const QImage icon = RenderLogoIcon(48);
  std::string error;
  ASSERT_TRUE(SavePngFileWithAlpha(icon, path, error)) << error;
  const QImage back(QString::fromStdString(path), "PNG");
  ASSERT_TRUE(back.hasAlphaChannel());
  for (const QPoint& corner : {QPoint(0, 0), QPoint(47, 0), QPoint(0, 47), QPoint(47, 47)})
    EXPECT_EQ(back.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
  EXPECT_EQ(back.pixelColor(24, 2), QColor(31, 56, 100));  // the emblem's opaque navy border
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGBA8888), icon.convertToFormat(QImage::Format_RGBA8888));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kv
