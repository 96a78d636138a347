#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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
    ASSERT_EQ(R.Combinations.size(), 1u);
    ASSERT_TRUE(R.GeometryDrawing && R.Combinations[0].StmDrawing && R.ReinforcementDrawing);
    EXPECT_GT(R.GeometryDrawing->Count, 0);
    EXPECT_GT(R.Combinations[0].StmDrawing->Count, 0);
    EXPECT_GT(R.ReinforcementDrawing->Count, 0);
    EXPECT_EQ(&R.Design->Model, &R.Model());
    EXPECT_GT(R.ReportLines.size(), 100u);
    EXPECT_GE(R.ElapsedMs, 0);
    EXPECT_EQ(R.StatusText, CompletionStatus(R.ElapsedMs, *R.Design));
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
  EXPECT_FALSE(!R.Combinations.empty() || R.Design || R.GeometryDrawing || R.ReinforcementDrawing);
  EXPECT_TRUE(R.ReportLines.empty());
  EXPECT_TRUE(R.StatusText.empty());
}

// A column on a plate far too small for its load: its node and its partially loaded
// area each give their warning, naming the load, after the beam's own concrete checks; the
// splitting across the wall under its plate, 100 mm deep in a 250 mm wall, finds no room.
TEST(CalcRun, OverloadedColumnPlateWarnsByTheLoadsNumber) {
  TKVInput in = Defaults();
  in.ColumnLoads = {{2000, 400, 250, 100, 50}, {6000, 100, 100, 2000, 0}};
  TCalcResults R;
  std::string error;
  ASSERT_TRUE(RunCalculation(in, TMethod::Optimisation, R, error)) << error;
  const TColumnCheck& small = R.Model().Result.ColumnChecks[1];
  EXPECT_GT(small.NodeUtil, 1);
  EXPECT_GT(small.AreaUtil, 1);
  EXPECT_LT(R.Model().Result.ColumnChecks[0].NodeUtil, 1);
  EXPECT_LT(R.Model().Result.ColumnChecks[0].AreaUtil, 1);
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
            3);
  EXPECT_EQ(std::count_if(w.begin(), w.end(),
                          [](const std::string& l) {
                            return l.rfind("Sila 2: potrebna armatura za cijepanje po debljini zida", 0) == 0;
                          }),
            1);
  EXPECT_NE(R.StatusText.find(node + " | " + area), std::string::npos) << R.StatusText;
}

// With the load arrangements on, the default beam (opening off mid-span) is calculated as
// five combinations, each a model, an STM drawing and a part of the design; K1 is the
// model of the run without them, force for force and iteration for iteration.
TEST(CalcRun, LoadCombinationsGiveOneModelPerCombination) {
  TCalcResults off, on;
  std::string error;
  ASSERT_TRUE(RunCalculation(Defaults(), TMethod::Optimisation, off, error)) << error;
  TKVInput in = Defaults();
  in.PartialCombinations = true;
  ASSERT_TRUE(RunCalculation(in, TMethod::Optimisation, on, error)) << error;
  EXPECT_EQ(off.Combinations.size(), 1u);
  ASSERT_EQ(on.Combinations.size(), 5u);
  ASSERT_EQ(on.Design->Combinations.size(), 5u);
  const char* names[] = {"K1", "K2", "K3", "K4", "K5"};
  for (std::size_t i = 0; i < 5; ++i) {
    const TSolvedCombination& c = on.Combinations[i];
    EXPECT_EQ(c.Model->Combination.Name, names[i]);
    EXPECT_EQ(on.Design->Combinations[i], c.Model.get());
    EXPECT_EQ(on.Combination(names[i]), &c);
    EXPECT_GT(c.StmDrawing->Count, 0);
    // One grid for every combination.
    EXPECT_EQ(&c.Model->Grid(), &on.Model().Grid());
    if (i > 0) {
      EXPECT_LT(c.Model->Loads.TotalLoadEd, on.Model().Loads.TotalLoadEd);
    }
  }
  EXPECT_EQ(on.Combination("K9"), nullptr);
  EXPECT_EQ(on.Model().Result.LPIterations, off.Model().Result.LPIterations);
  ASSERT_EQ(on.Model().Members.size(), off.Model().Members.size());
  for (std::size_t i = 0; i < off.Model().Members.size(); ++i)
    EXPECT_EQ(on.Model().Members[i].Force, off.Model().Members[i].Force) << i;
  EXPECT_EQ(on.StatusText, CompletionStatus(on.ElapsedMs, *on.Design));
}

std::vector<std::unique_ptr<TTrussModel>> CombinationModels(const TKVInput& In) {
  const auto grid = std::make_shared<const TTrussGrid>(In);
  std::vector<std::unique_ptr<TTrussModel>> models;
  for (const TLoadCombination& combination : LoadCombinations(In))
    models.push_back(std::make_unique<TTrussModel>(grid, combination));
  return models;
}

// Side by side or one after the other, each combination's solve gives the same forces
// and iterations.
TEST(CalcRun, CombinationsSolveAlikeSideBySideAndInTurn) {
  TKVInput in = Defaults();
  in.PartialCombinations = true;
  auto together = CombinationModels(in), inTurn = CombinationModels(in);
  std::string error;
  ASSERT_TRUE(SolveCombinations(together, {}, true, error)) << error;
  ASSERT_TRUE(SolveCombinations(inTurn, {}, false, error)) << error;
  for (std::size_t c = 0; c < together.size(); ++c) {
    EXPECT_EQ(together[c]->Result.LPIterations, inTurn[c]->Result.LPIterations) << c;
    for (std::size_t i = 0; i < together[c]->Members.size(); ++i)
      ASSERT_EQ(together[c]->Members[i].Force, inTurn[c]->Members[i].Force) << c << " " << i;
  }
}

// A combination that cannot be solved fails the run with a message naming it. Its model
// here lays a grid of its own for a beam too short for the program; the others solve.
TEST(CalcRun, FailingCombinationIsNamed) {
  TKVInput in = Defaults();
  in.PartialCombinations = true;
  for (bool sideBySide : {true, false}) {
    auto models = CombinationModels(in);
    TKVInput shortBeam = in;
    shortBeam.L = 500;
    models[2] = std::make_unique<TTrussModel>(shortBeam);
    models[2]->Combination = LoadCombinations(in)[2];
    std::string error;
    EXPECT_FALSE(SolveCombinations(models, {}, sideBySide, error));
    EXPECT_EQ(error, "Kombinacija K3: Duljina nosača mora biti 100 - 4000 cm.");
    EXPECT_TRUE(models[0]->Result.ErrorText.empty());  // the others solved
    EXPECT_FALSE(models[4]->Members.empty());
  }
  // An input that is not valid is reported as it is, without a combination.
  TKVInput bad = in;
  bad.L = 500;
  TCalcResults R;
  std::string error;
  EXPECT_FALSE(RunCalculation(bad, TMethod::Optimisation, R, error));
  EXPECT_EQ(error, "Duljina nosača mora biti 100 - 4000 cm.");
  EXPECT_FALSE(R.HasResults());
}

}  // namespace
}  // namespace kv
