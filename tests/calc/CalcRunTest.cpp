#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kv
