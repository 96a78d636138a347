#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "BatchTestSupport.h"
#include "batch/KVBatch.h"
#include "report/KVReportCore.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

TEST_F(Batch, UnwritableFolderIsAClearError) {
  WriteProject("datoteka", "nije mapa");
  const TBatchRun R = RunBatch(Dir, "--out datoteka/izlaz");
  EXPECT_EQ(R.ExitCode, 2);
  EXPECT_NE(R.Err.find("datoteke nisu spremljene: Izlazna mapa se ne može stvoriti: datoteka/izlaz"),
            std::string::npos)
      << R.Err;
}

TEST_F(Batch, DefaultBeamWritesEveryFileAndItsJsonAgreesWithTheReport) {
  const TBatchRun R = RunBatch(Dir, "--json");
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  EXPECT_EQ(R.Err, "");
  EXPECT_EQ(CountLines(R.Out), 1);

  const fs::path Out = Dir / "out";
  const std::string Stem = (Out / "Zidni_nosač_ZN-1").string();
  const std::string Text = Slurp(Stem + "_proracun.txt");
  const std::string Html = Slurp(Stem + "_proracun.htm");
  for (const char* Picture : {"kv_logo.bmp", "kv_geometrija.bmp", "kv_stm.bmp", "kv_armatura.bmp"}) {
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
  EXPECT_EQ(Model["Nodes"].size(),
            Model["RowCount"].get<std::size_t>() * Model["ColCount"].get<std::size_t>());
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
      {"= ", Model["QTopEd"], 2, " kN/m"},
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
  const TBatchRun R = RunBatch(Dir, "zid.kvs los.kvs b/zid.kvs --method lp");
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
