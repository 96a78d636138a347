// Test entry for the main window: a widget application on the offscreen platform, on a
// screen large enough for the window's own size (1280 x 820), as on a desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSaveFile>

#include "QtTestPlatform.h"

namespace {

constexpr char kScreen[] =
    R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96}]})";

void UseDesktopScreen() {
  if (qgetenv("QT_QPA_PLATFORM") != "offscreen") return;
  const QString path = QStringLiteral(KV_TEST_RUNTIME_DIR) + "/window-test-screen.json";
  // Every window test is its own process and they start side by side: the file is replaced
  // whole, so a test that reads it while another writes never sees it half written.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(kScreen) < 0 || !file.commit()) return;
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
  kv::test::UseTestPlatform();
  UseDesktopScreen();
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
