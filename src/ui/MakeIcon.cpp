// kv_make_icon SIZE FILE: the program's icon, the logo's emblem without the name,
// as a SIZE x SIZE PNG file on a transparent background.

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "canvas/KVCanvas.h"
#include "canvas/KVPictureFile.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size <= 0) {
    std::fprintf(stderr, "kv_make_icon SIZE FILE\n");
    return 2;
  }
  std::string error;
  if (!kv::SavePngFileWithAlpha(kv::RenderLogoIcon(size), argv[2], error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
