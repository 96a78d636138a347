// Running korvan-stm-batch as a separate process in a scratch folder of each test.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/SafeFile.h"

namespace kv {

struct TBatchRun {
  int ExitCode = -1;
  std::string Out, Err;
};

inline std::string Slurp(const std::filesystem::path& Path) {
  std::string bytes, error;
  if (!ReadFileContent(Path.string(), bytes, error)) return {};  // a file that cannot be read is empty
  return bytes;
}

inline int CountLines(const std::string& Text) {
  return static_cast<int>(std::count(Text.begin(), Text.end(), '\n'));
}

// Runs the program in Dir with the given arguments (already quoted for the shell) and
// with Environment ("NAME=value " pairs) before it.
inline TBatchRun RunBatch(const std::filesystem::path& Dir, const std::string& Args,
                          const std::string& Environment = "") {
  const std::string cmd = "cd '" + Dir.string() + "' && " + Environment + "'" KV_BATCH_EXE "' " + Args +
                          " >stdout.txt 2>stderr.txt";
  const int status = std::system(cmd.c_str());
  TBatchRun R;
  R.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  R.Out = Slurp(Dir / "stdout.txt");
  R.Err = Slurp(Dir / "stderr.txt");
  std::filesystem::remove(Dir / "stdout.txt");
  std::filesystem::remove(Dir / "stderr.txt");
  return R;
}

// A fresh folder per test: ctest runs the tests in parallel processes.
class Batch : public testing::Test {
 protected:
  void SetUp() override {
    Dir = std::filesystem::path(testing::TempDir()) /
          ("kv_batch_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  void WriteProject(const std::string& Name, const std::string& Content) const {
    std::ofstream(Dir / Name, std::ios::binary) << Content;
  }

  std::filesystem::path Dir;
};

}  // namespace kv
