#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BatchTestSupport.h"
#include "batch/KVBatch.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

TEST(BatchNames, FileStemReplacesBlanks) {
  EXPECT_EQ(FileStem("Zid A 1"), "Zid_A_1");
  EXPECT_EQ(FileStem("Zidni nosač ZN-1"), "Zidni_nosač_ZN-1");
}

TEST_F(Batch, InvalidProjectWritesNothingAndFails) {
  WriteProject("kratki.kvs", "[Geometrija]\r\nL=500\r\n");
  const TBatchRun R = RunBatch(Dir, "kratki.kvs --out izlaz");
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_NE(R.Err.find("kratki.kvs: Proračun nije moguć: Duljina nosača mora biti 100 - 4000 cm."),
            std::string::npos)
      << R.Err;
  EXPECT_FALSE(fs::exists(Dir / "izlaz"));
}

TEST_F(Batch, BadArgumentsAreRefused) {
  for (const char* Args : {"nema.kvs", "--method simplex", "--nepoznato"}) {
    const TBatchRun R = RunBatch(Dir, Args);
    EXPECT_NE(R.ExitCode, 0) << Args;
    EXPECT_FALSE(R.Err.empty()) << Args;
  }
  EXPECT_TRUE(fs::is_empty(Dir));
}

}  // namespace
}  // namespace kv
