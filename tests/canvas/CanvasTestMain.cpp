// Test entry for code that paints: a GUI application on the offscreen platform.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "QtTestPlatform.h"

int main(int argc, char** argv) {
  kv::test::UseTestPlatform();
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
