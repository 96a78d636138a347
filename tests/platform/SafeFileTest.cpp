#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
  ASSERT_TRUE(ReadFileContent(path, back, err)) << err;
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
  ASSERT_TRUE(ReadFileContent(path, back, err)) << err;
  EXPECT_EQ(back, "good");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SafeFile, KeepsPermissionsAndReplacesWhatALinkPointsTo) {
  const std::string path = (dir_ / "report.txt").string();
  std::string err, back;
  ASSERT_TRUE(ReplaceFileContent(path, "one", err)) << err;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  ASSERT_TRUE(ReplaceFileContent(path, "two", err)) << err;
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  const fs::path link = dir_ / "latest.txt";
  fs::create_symlink("report.txt", link);
  ASSERT_TRUE(ReplaceFileContent(link.string(), "three", err)) << err;
  EXPECT_TRUE(fs::is_symlink(link));
  ASSERT_TRUE(ReadFileContent(path, back, err)) << err;
  EXPECT_EQ(back, "three");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// A writer killed half way leaves neither a half-written target nor a temporary file.
TEST_F(SafeFile, KilledWriterLeavesNothing) {
  const std::string path = (dir_ / "big.txt").string();
  std::string err;
  ASSERT_TRUE(ReplaceFileContent(path, "good", err)) << err;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string big(std::size_t{1} << 30, 'x');
    std::string childErr;
    ReplaceFileContent(path, big, childErr);
    ::_exit(0);
  }
  // Kill it once it holds a file open in the folder, that is, while it writes.
  const auto writing = [&] {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", ec))
      if (fs::read_symlink(fd.path(), ec).string().rfind(dir_.string(), 0) == 0) return true;
    return false;
  };
  for (int i = 0; i < 5000 && !writing(); ++i)
    ::usleep(1000);
  ::usleep(20000);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  std::string back;
  ASSERT_TRUE(ReadFileContent(path, back, err)) << err;
  EXPECT_EQ(back, "good");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SafeFile, ReadingSaysWhy) {
  std::string err, back;
  EXPECT_FALSE(ReadFileContent((dir_ / "nema.txt").string(), back, err));
  EXPECT_NE(err.find("nema.txt"), std::string::npos) << err;
  EXPECT_FALSE(ReadFileContent(dir_.string(), back, err));
  EXPECT_NE(err.find("je mapa"), std::string::npos) << err;
}

}  // namespace
}  // namespace kv
