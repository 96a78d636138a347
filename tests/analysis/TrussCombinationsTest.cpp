// The arrangements of the variable loads: which combinations an input has, the loads
// each puts on the model, and each combination's model solved on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestBeams.h"
#include "analysis/KVTruss.h"

namespace kv {
namespace {

using namespace test;

// The model of one combination built and loaded, not solved.
TTrussModel Loaded(const TKVInput& In, const TLoadCombination& Combination) {
  TTrussModel m(In);
  m.Combination = Combination;
  m.PlaceLoads();
  return m;
}

TTrussModel SolvedCombination(const TKVInput& In, const TLoadCombination& Combination) {
  TTrussModel m(In);
  m.Combination = Combination;
  EXPECT_TRUE(m.Solve()) << Combination.Name << ": " << m.Result.ErrorText;
  return m;
}

// The same input without any variable load: what every combination carries.
TKVInput PermanentOnly(TKVInput In) {
  In.qkTop = In.qkBottom = 0;
  for (TColumnLoad& load : In.ColumnLoads)
    load.Qk = 0;
  return In;
}

TEST(LoadCombinations, FollowTheOptionAndTheOpening) {
  TKVInput off = DefaultBeam();
  TKVInput plain = NoOpening(), opening = DefaultBeam();
  plain.PartialCombinations = opening.PartialCombinations = true;
  const double openingCentre = opening.OpX + opening.OpW / 2;  // 4800 mm, off mid-span
  const struct {
    const TKVInput* In;
    std::vector<std::string> Names;
    std::vector<TVariableSide> Sides;
    std::vector<double> Cuts;
  } cases[] = {
      {&off, {"K1"}, {TVariableSide::All}, {0}},
      {&plain,
       {"K1", "K2", "K3"},
       {TVariableSide::All, TVariableSide::Left, TVariableSide::Right},
       {0, 3500, 3500}},
      {&opening,
       {"K1", "K2", "K3", "K4", "K5"},
       {TVariableSide::All, TVariableSide::Left, TVariableSide::Right, TVariableSide::Left,
        TVariableSide::Right},
       {0, 3500, 3500, openingCentre, openingCentre}},
  };
  for (const auto& c : cases) {
    const std::vector<TLoadCombination> list = LoadCombinations(*c.In);
    ASSERT_EQ(list.size(), c.Names.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].Name, c.Names[i]);
      EXPECT_EQ(list[i].Side, c.Sides[i]);
      if (list[i].Side != TVariableSide::All) {
        EXPECT_DOUBLE_EQ(list[i].CutX, c.Cuts[i]);
      }
    }
  }
}

// Node by node, the loads of K2 and K3 together are those of K1 and the permanent loads
// once more; K2 puts nothing variable right of the cut, K3 nothing left of it; every
// combination's total is the sum of its nodal loads and its permanent part is K1's.
TEST(LoadCombinations, CutCombinationsSplitTheVariableLoads) {
  constexpr double kSumTolerance = 1e-9;  // kN, rounding of sums of a few hundred loads
  TKVInput in = TwoColumns();             // columns at 2000 and 6000 mm, cut at 3500 mm
  in.PartialCombinations = true;
  const std::vector<TLoadCombination> list = LoadCombinations(in);
  const TTrussModel k1 = Loaded(in, list[0]), k2 = Loaded(in, list[1]), k3 = Loaded(in, list[2]);
  const TTrussModel permanent = Built(PermanentOnly(in));
  ASSERT_EQ(k1.Nodes.size(), permanent.Nodes.size());
  for (std::size_t i = 0; i < k1.Nodes.size(); ++i) {
    EXPECT_NEAR(k2.Nodes[i].Fy + k3.Nodes[i].Fy, k1.Nodes[i].Fy + permanent.Nodes[i].Fy, kSumTolerance) << i;
    // A node's tributary interval reaches half a grid step past it.
    const double x = k1.Nodes[i].X, reach = k1.Grid().GridStep;
    if (x > list[1].CutX + reach) {
      EXPECT_NEAR(k2.Nodes[i].Fy, permanent.Nodes[i].Fy, kSumTolerance) << i;
    }
    if (x < list[2].CutX - reach) {
      EXPECT_NEAR(k3.Nodes[i].Fy, permanent.Nodes[i].Fy, kSumTolerance) << i;
    }
  }
  const double permanentTotal = permanent.Loads.TotalLoadEd;
  // By hand: gamma,Q (qk top + qk bottom) over the loaded length, and one column's gamma,Q Qk.
  const double halfLine = in.GammaQ * (in.qkTop + in.qkBottom) * in.L / 2 / 1000;
  const double column = in.GammaQ * in.ColumnLoads[0].Qk;
  const struct {
    const TTrussModel* Model;
    double Variable;
  } cases[] = {{&k1, 2 * halfLine + 2 * column}, {&k2, halfLine + column}, {&k3, halfLine + column}};
  for (const auto& c : cases) {
    const TTrussModel& m = *c.Model;
    double sum = 0;
    for (const TTrussNode& n : m.Nodes)
      sum -= n.Fy;
    EXPECT_NEAR(sum, m.Loads.TotalLoadEd, kSumTolerance) << m.Combination.Name;
    EXPECT_NEAR(m.Loads.VariableLoadEd, c.Variable, kSumTolerance) << m.Combination.Name;
    EXPECT_NEAR(m.Loads.TotalLoadEd - m.Loads.VariableLoadEd, permanentTotal, kSumTolerance)
        << m.Combination.Name;
  }
  // The left column carries its variable load in K2 only.
  EXPECT_DOUBLE_EQ(k2.Result.ColumnChecks[0].FEd, ColumnLoadEd(in, in.ColumnLoads[0]));
  EXPECT_DOUBLE_EQ(k3.Result.ColumnChecks[0].FEd, in.GammaG * in.ColumnLoads[0].Gk);
  EXPECT_DOUBLE_EQ(k2.Result.ColumnChecks[1].FEd, in.GammaG * in.ColumnLoads[1].Gk);
  // The line loads' intensity where the variable load stands stays the full one.
  EXPECT_DOUBLE_EQ(k2.Loads.QTopEd, k1.Loads.QTopEd);
}

// A column whose centre lies exactly on the cut carries its variable load on both sides.
TEST(LoadCombinations, ColumnOnTheCutCountsForBothSides) {
  TKVInput in = NoOpening();
  in.PartialCombinations = true;
  in.ColumnLoads = {{in.L / 2, 400, 250, 450, 200}};
  const std::vector<TLoadCombination> list = LoadCombinations(in);
  for (std::size_t i = 1; i < list.size(); ++i)
    EXPECT_DOUBLE_EQ(Loaded(in, list[i]).Result.ColumnChecks[0].FEd, ColumnLoadEd(in, in.ColumnLoads[0]))
        << list[i].Name;
}

// On a beam symmetric about mid-span, K3 is the mirror image of K2: the reactions swap,
// and each group's largest tie force is the same.
TEST(LoadCombinations, MirrorCombinationsOfASymmetricBeamMirror) {
  TKVInput in = NoOpening();
  in.PartialCombinations = true;
  in.qkTop = 120;  // a variable load that makes the arrangements differ clearly
  const std::vector<TLoadCombination> list = LoadCombinations(in);
  const TTrussModel k2 = SolvedCombination(in, list[1]), k3 = SolvedCombination(in, list[2]);
  // The grid lines of the two halves are mirrored up to rounding, and so are the forces.
  const double tolerance = 1e-6 * k2.Loads.TotalLoadEd;
  EXPECT_GT(k2.Result.ReactionLeft, k2.Result.ReactionRight + 100);  // the loaded side's bearing carries more
  EXPECT_NEAR(k2.Result.ReactionLeft, k3.Result.ReactionRight, tolerance);
  EXPECT_NEAR(k2.Result.ReactionRight, k3.Result.ReactionLeft, tolerance);
  for (TMemberGroup group : {TMemberGroup::MainTie, TMemberGroup::TopChord, TMemberGroup::Web}) {
    int member = -1;
    EXPECT_NEAR(k2.MaxTieForce(group, member), k3.MaxTieForce(group, member), tolerance)
        << TTrussModel::GroupName(group);
  }
  EXPECT_NEAR(k2.Result.BearingUtilLeft, k3.Result.BearingUtilRight, 1e-9);
  // The web's force field is not unique: the simplex may end on a different optimum of
  // the same tie volume, with other struts, so the strut utilisations need not mirror.
}

// Each combination's forces balance its own loads at every node (summed here from the
// member forces), its reactions carry its total load, and they balance its moment
// about the left bearing.
TEST(LoadCombinations, EachCombinationIsInEquilibriumWithItsOwnLoads) {
  TKVInput in = TwoColumns();
  in.PartialCombinations = true;
  for (TMethod method : {TMethod::Optimisation, TMethod::Stiffness}) {
    for (const TLoadCombination& arrangement : LoadCombinations(in)) {
      TTrussModel m(in);
      m.Combination = arrangement;
      ASSERT_TRUE(m.Solve(method)) << arrangement.Name << ": " << m.Result.ErrorText;
      const double tolerance = m.EquilibriumTolerance();
      EXPECT_LE(LargestNodeResidual(m), tolerance) << arrangement.Name;
      EXPECT_NEAR(m.Result.ReactionLeft + m.Result.ReactionRight, m.Loads.TotalLoadEd, tolerance)
          << arrangement.Name;
      double moment = 0;  // kN mm of the loads about the left bearing, clockwise positive
      for (const TTrussNode& n : m.Nodes)
        moment -= n.Fy * (n.X - m.Grid().XLeftSupport);
      EXPECT_NEAR(m.Result.ReactionRight * (m.Grid().XRightSupport - m.Grid().XLeftSupport), moment,
                  tolerance * in.L)
          << arrangement.Name;
    }
  }
}

}  // namespace
}  // namespace kv
