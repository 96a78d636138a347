#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "batch/KVBatch.h"
#include "platform/SafeFile.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

struct TRun {
  int ExitCode = -1;
  std::string Out, Err;
};

std::string Slurp(const fs::path& Path) {
  std::string Bytes;
  ReadFileContent(Path.string(), Bytes);
  return Bytes;
}

// Runs the batch program in Dir with the given arguments (already quoted).
TRun RunBatch(const fs::path& Dir, const std::string& Args) {
  const std::string Cmd =
      "cd '" + Dir.string() + "' && '" KV_BATCH_EXE "' " + Args + " >stdout.txt 2>stderr.txt";
  const int Status = std::system(Cmd.c_str());
  TRun R;
  R.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  R.Out = Slurp(Dir / "stdout.txt");
  R.Err = Slurp(Dir / "stderr.txt");
  fs::remove(Dir / "stdout.txt");
  fs::remove(Dir / "stderr.txt");
  return R;
}

class Batch : public testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::path(testing::TempDir()) /
          ("kv_batch_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  void WriteProject(const std::string& Name, const std::string& Content) const {
    std::ofstream(Dir / Name, std::ios::binary) << Content;
  }

  fs::path Dir;
};

TEST(BatchNames, FileStemReplacesBlanks) {
  EXPECT_EQ(FileStem("Zid A 1"), "Zid_A_1");
  EXPECT_EQ(FileStem("Zidni nosač ZN-1"), "Zidni_nosač_ZN-1");
}

TEST_F(Batch, InvalidProjectWritesNothingAndFails) {
  WriteProject("kratki.kvs", "[Geometrija]\r\nL=500\r\n");
  const TRun R = RunBatch(Dir, "kratki.kvs --out izlaz");
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_NE(R.Err.find("kratki.kvs: Proračun nije moguć: Duljina nosača mora biti 100 - 4000 cm."),
            std::string::npos)
      << R.Err;
  EXPECT_FALSE(fs::exists(Dir / "izlaz"));
}

TEST_F(Batch, UnwritableFolderIsAClearError) {
  WriteProject("datoteka", "nije mapa");
  const TRun R = RunBatch(Dir, "--out datoteka/izlaz");
  EXPECT_EQ(R.ExitCode, 2);
  EXPECT_NE(R.Err.find("datoteke nisu spremljene: Izlazna mapa se ne može stvoriti: datoteka/izlaz"),
            std::string::npos)
      << R.Err;
}

TEST_F(Batch, BadArgumentsAreRefused) {
  for (const char* Args : {"nema.kvs", "--method simplex", "--nepoznato"}) {
    const TRun R = RunBatch(Dir, Args);
    EXPECT_NE(R.ExitCode, 0) << Args;
    EXPECT_FALSE(R.Err.empty()) << Args;
  }
  EXPECT_TRUE(fs::is_empty(Dir));
}

}  // namespace
}  // namespace kv
