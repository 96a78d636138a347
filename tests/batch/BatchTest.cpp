#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "batch/KVBatch.h"
#include "platform/SafeFile.h"
#include "report/KVReportCore.h"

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

int CountLines(const std::string& Text) {
  return static_cast<int>(std::count(Text.begin(), Text.end(), '\n'));
}

TEST_F(Batch, DefaultBeamWritesEveryFileAndItsJsonAgreesWithTheReport) {
  const TRun R = RunBatch(Dir, "--json");
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  EXPECT_EQ(R.Err, "");
  EXPECT_EQ(CountLines(R.Out), 1);

  const fs::path Out = Dir / "out";
  const std::string Stem = (Out / "Zidni_nosač_ZN-1").string();
  const std::string Text = Slurp(Stem + "_proracun.txt");
  const std::string Html = Slurp(Stem + "_proracun.htm");
  for (const char* Picture : {kLogoPicture, kGeometryPicture, kStmPicture, kReinforcementPicture}) {
    EXPECT_EQ(Slurp(Out / Picture).substr(0, 2), "BM") << Picture;
    EXPECT_NE(Html.find(std::string("<img src=\"") + Picture + "\""), std::string::npos) << Picture;
  }
  EXPECT_NE(Slurp(Stem + "_armatura.dxf").find("AC1009"), std::string::npos);
  EXPECT_EQ(Slurp(Stem + ".ifc").rfind("ISO-10303-21;", 0), 0u);
  ASSERT_FALSE(Text.empty());

  const nlohmann::json J = nlohmann::json::parse(Slurp(Stem + ".json"));
  const nlohmann::json& Model = J["Model"];
  const nlohmann::json& Design = J["Design"];
  EXPECT_EQ(J["Input"]["Element"], "Zidni nosač ZN-1");
  EXPECT_EQ(J["Material"]["Name"], "C30/37");
  EXPECT_EQ(Model["Nodes"].size(), Model["RowCount"].get<std::size_t>() * Model["ColCount"].get<std::size_t>());
  EXPECT_EQ(Model["XLines"].size(), Model["ColCount"].get<std::size_t>());
  EXPECT_FALSE(Model["Members"].empty());
  EXPECT_EQ(Design["Totals"].empty(), Design["Positions"].empty());
  EXPECT_NE(R.Out.find(J["Status"].get<std::string>()), std::string::npos);

  // The report's figures, as the report writes them, from the values in the JSON.
  struct Figure {
    const char* Before;
    double Value;
    int Decimals;
    const char* After;
  };
  const Figure Figures[] = {
      {"F,Ed = ", Model["TotalLoadEd"], 1, " kN"},
      {"R,A = ", Model["ReactionLeft"], 1, " kN"},
      {"R,B = ", Model["ReactionRight"], 1, " kN"},
      {"q,Ed = ", Model["QTopEd"], 2, ""},
      {"", Design["TotalMass"], 1, " kg"},
      {"", Design["ConcreteVolume"], 3, " m"},
      {"", J["Material"]["fcd"], 2, ""},
  };
  for (const Figure& F : Figures) {
    const std::string Expected = F.Before + ReportNumber(F.Decimals, F.Value) + F.After;
    EXPECT_NE(Text.find(Expected), std::string::npos) << Expected;
  }
  const int Bars = Design["MainTie"]["Count"], Diameter = Design["MainTie"]["Diameter"].get<double>();
  EXPECT_NE(Text.find(std::to_string(Bars) + "fi" + std::to_string(Diameter)), std::string::npos)
      << Bars << " bars of " << Diameter;
}

TEST_F(Batch, SeveralProjectsRunOneAfterAnotherWithOneLineEach) {
  WriteProject("zid.kvs", "[Projekt]\r\nElement=Zid A 1\r\n[Metoda]\r\nSTM=1\r\n");
  WriteProject("los.kvs", "[Otvor]\r\nh=5000\r\n");
  fs::create_directories(Dir / "b");
  fs::copy_file(Dir / "zid.kvs", Dir / "b" / "zid.kvs");
  const TRun R = RunBatch(Dir, "zid.kvs los.kvs b/zid.kvs --method lp");
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_EQ(CountLines(R.Out), 2) << R.Out;
  EXPECT_EQ(CountLines(R.Err), 1) << R.Err;
  EXPECT_NE(R.Err.find("[2/3] los.kvs: Proračun nije moguć: Iznad otvora mora ostati barem 30 cm betona."),
            std::string::npos)
      << R.Err;
  // Each project gets its own folder, so the pictures of one never replace another's.
  EXPECT_TRUE(fs::exists(Dir / "out" / "zid" / "Zid_A_1_proracun.txt"));
  EXPECT_TRUE(fs::exists(Dir / "out" / "zid_2" / "kv_stm.bmp"));
  EXPECT_FALSE(fs::exists(Dir / "out" / "los"));
}

}  // namespace
}  // namespace kv
