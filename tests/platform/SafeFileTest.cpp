#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

#include "platform/SafeFile.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class SafeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kv_safefile_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(SafeFile, WritesAndReplaces) {
  const std::string path = (dir_ / "a.txt").string();
  std::string err, back;
  ASSERT_TRUE(ReplaceFileContent(path, "one", err)) << err;
  ASSERT_TRUE(ReplaceFileContent(path, "two\r\n", err)) << err;
  ASSERT_TRUE(ReadFileContent(path, back));
  EXPECT_EQ(back, "two\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no temp left
}

TEST_F(SafeFile, FailureLeavesOldFileAlone) {
  std::string err, back;
  EXPECT_FALSE(ReplaceFileContent((dir_ / "missing" / "x.txt").string(), "x", err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(ReplaceFileContent(dir_.string(), "x", err));  // a folder is no file

  const std::string path = (dir_ / "ro.txt").string();
  ASSERT_TRUE(ReplaceFileContent(path, "good", err));
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
  EXPECT_FALSE(ReplaceFileContent(path, "bad", err));
  ASSERT_TRUE(ReadFileContent(path, back));
  EXPECT_EQ(back, "good");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace kv
