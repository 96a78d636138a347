#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calc/KVCalc.h"
#include "platform/Format.h"

namespace kv {
namespace {

TKVInput Defaults() {
  TKVInput in;
  SetInputDefaults(in);
  return in;
}

bool StartsWith(const std::string& Text, const std::string& Head) {
  return Text.rfind(Head, 0) == 0;
}

TEST(CalcRun, DefaultBeamGivesEveryResult) {
  for (TMethod method : {TMethod::Optimisation, TMethod::Stiffness, TMethod::StiffnessConverged}) {
    SCOPED_TRACE(static_cast<int>(method));
    TCalcResults R;
    std::string error;
    ASSERT_TRUE(RunCalculation(Defaults(), method, R, error)) << error;
    ASSERT_TRUE(R.HasResults());
    ASSERT_TRUE(R.GeometryDrawing && R.StmDrawing && R.ReinforcementDrawing);
    EXPECT_GT(R.GeometryDrawing->Count, 0);
    EXPECT_GT(R.StmDrawing->Count, 0);
    EXPECT_GT(R.ReinforcementDrawing->Count, 0);
    EXPECT_EQ(&R.Design->Model, R.Model.get());
    EXPECT_GT(R.ReportLines.size(), 100u);
    EXPECT_GE(R.ElapsedMs, 0);
    EXPECT_EQ(R.StatusText, CompletionStatus(R.ElapsedMs, *R.Model, *R.Design));
    EXPECT_TRUE(
        StartsWith(R.StatusText, Format("Proračun završen (%d ms)", {static_cast<long long>(R.ElapsedMs)})));
  }
}

TEST(CalcRun, InvalidInputLeavesNoResults) {
  TCalcResults R;
  std::string error;
  ASSERT_TRUE(RunCalculation(Defaults(), TMethod::Optimisation, R, error));
  TKVInput bad = Defaults();
  bad.L = 500;
  EXPECT_FALSE(RunCalculation(bad, TMethod::Optimisation, R, error));
  EXPECT_EQ(error, "Duljina nosača mora biti 100 - 4000 cm.");
  EXPECT_FALSE(R.Model || R.Design || R.GeometryDrawing || R.StmDrawing || R.ReinforcementDrawing);
  EXPECT_TRUE(R.ReportLines.empty());
  EXPECT_TRUE(R.StatusText.empty());
}

// A column on a plate far too small for its load: its node and its partially loaded
// area each give their warning, naming the load, after the beam's own concrete checks.
TEST(CalcRun, OverloadedColumnPlateWarnsByTheLoadsNumber) {
  TKVInput in = Defaults();
  in.ColumnLoads = {{2000, 400, 250, 100, 50}, {6000, 100, 100, 2000, 0}};
  TCalcResults R;
  std::string error;
  ASSERT_TRUE(RunCalculation(in, TMethod::Optimisation, R, error)) << error;
  const TColumnCheck& small = R.Model->ColumnChecks[1];
  EXPECT_GT(small.NodeUtil, 1);
  EXPECT_GT(small.AreaUtil, 1);
  EXPECT_LT(R.Model->ColumnChecks[0].NodeUtil, 1);
  EXPECT_LT(R.Model->ColumnChecks[0].AreaUtil, 1);
  const std::vector<std::string>& w = R.Design->Warnings;
  const std::string node =
      "Sila 2: prekoračena nosivost čvora ispod ploče - povećajte ploču ili klasu betona.";
  const std::string area =
      "Sila 2: prekoračena nosivost djelomično opterećene površine - povećajte ploču ili klasu betona.";
  const auto at = std::find(w.begin(), w.end(), node);
  ASSERT_NE(at, w.end());
  ASSERT_NE(at + 1, w.end());
  EXPECT_EQ(at[1], area);
  EXPECT_EQ(std::count_if(w.begin(), w.end(), [](const std::string& l) { return l.rfind("Sila", 0) == 0; }),
            2);
  EXPECT_NE(R.StatusText.find(node + " | " + area), std::string::npos) << R.StatusText;
}

}  // namespace
}  // namespace kv
