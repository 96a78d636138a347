// Test programs that paint or show windows: Qt's offscreen platform, and the build's
// private runtime folder where the session provides none, so that Qt starts without a
// display and without complaints. A caller's own choice of either stays.
#pragma once

#include <sys/stat.h>

#include <QtGlobal>

namespace kv::test {

inline void UseTestPlatform() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    // Made when the build was configured; made again should it have been removed since.
    mkdir(KV_TEST_RUNTIME_DIR, S_IRWXU);
    qputenv("XDG_RUNTIME_DIR", KV_TEST_RUNTIME_DIR);
  }
}

}  // namespace kv::test
