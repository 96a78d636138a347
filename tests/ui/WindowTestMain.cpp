// Test entry for the main window: a widget application on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "QtTestPlatform.h"

int main(int argc, char** argv) {
  kv::test::UseTestPlatform();
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
