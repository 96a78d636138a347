#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "GlpkLP.h"
#include "TestBeams.h"
#include "analysis/KVTruss.h"

namespace kv {
namespace {

using namespace test;

const char kSingular[] = "Singularna matrica krutosti - model nije stabilan.";

TTrussModel Solved(const TKVInput& in, TMethod method = TMethod::Optimisation) {
  TTrussModel m(in);
  EXPECT_TRUE(m.Solve(method)) << m.Result.ErrorText;
  return m;
}

// The stiffness iteration as the analysis run drives it, with a chosen number of solves.
bool Iterate(TTrussModel& m, int solves) {
  m.SetStiffness(true);
  for (int s = 0; s < solves; ++s) {
    if (!m.SolveStiffness()) return false;
    if (s + 1 < solves) m.SetStiffness(false);
  }
  return true;
}

// The main tie force of hand statics, M/z: the mid-span moment of the loads and of the
// left reaction (itself from the moments about the right bearing) over the lever arm
// between the chord axes (kN).
double MainTieByStatics(const TTrussModel& m) {
  const double span = m.Grid().XRightSupport - m.Grid().XLeftSupport,
               mid = (m.Grid().XLeftSupport + m.Grid().XRightSupport) / 2;
  double left = 0, moment = 0;  // kN, kN mm
  for (const TTrussNode& n : m.Nodes) {
    left += -n.Fy * (m.Grid().XRightSupport - n.X) / span;
    if (n.X < mid) moment += n.Fy * (mid - n.X);
  }
  moment += left * (mid - m.Grid().XLeftSupport);
  return moment / (m.Grid().YTopChord - m.Grid().YBottomTie);
}

// The largest change of a member force between two force lists, relative to the
// largest force of the second.
double RelativeChange(const std::vector<double>& before, const std::vector<double>& after) {
  double change = 0, largest = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    change = std::max(change, std::abs(after[i] - before[i]));
    largest = std::max(largest, std::abs(after[i]));
  }
  return change / largest;
}

// The member forces of the default beam after the given number of stiffness solves.
std::vector<double> DefaultBeamForcesAfter(int solves) {
  TTrussModel m = Built(DefaultBeam());
  EXPECT_TRUE(Iterate(m, solves));
  std::vector<double> f;
  for (const TTrussMember& t : m.Members)
    f.push_back(t.Force);
  return f;
}

TEST(TrussSolve, DefaultBeamByOptimisation) {
  const TTrussModel m = Solved(DefaultBeam());
  EXPECT_EQ(m.Result.Method, TMethod::Optimisation);
  EXPECT_EQ(m.Result.LPStatus, TLPStatus::Optimal);
  EXPECT_TRUE(m.Result.StrutLimitMet);
  EXPECT_NEAR(m.Result.ReactionLeft, 796.90, 0.005);
  EXPECT_NEAR(m.Result.ReactionRight, 792.91, 0.005);
  EXPECT_LT(m.Result.EquilibriumError, 1e-6);
  EXPECT_NEAR(m.Result.ReactionLeft + m.Result.ReactionRight, m.Loads.TotalLoadEd, 1e-6);
  // The pivot sequence is fixed by the arithmetic: any build that changes it fails here.
  EXPECT_EQ(m.Result.LPIterations, 1819);
  EXPECT_NEAR(m.MaxAbsForce(), 757.886184842259, 1e-9);
  for (std::size_t i = 0; i < m.Members.size(); ++i) {
    EXPECT_TRUE(std::isfinite(m.Members[i].Force));
    EXPECT_GE(m.Members[i].Force, -m.StrutCapacity(static_cast<int>(i)) - 1e-6) << i;
  }
  int tie = -1;
  EXPECT_GT(m.MaxTieForce(TMemberGroup::MainTie, tie), 0);
  EXPECT_EQ(m.Members[tie].Group, TMemberGroup::MainTie);
  EXPECT_EQ(m.Grid().LeftSupportNode, 0);
  EXPECT_EQ(m.Nodes[m.Grid().LeftSupportNode].Ry, m.Result.ReactionLeft);
}

TEST(TrussSolve, DefaultBeamByStiffnessIteration) {
  const TTrussModel m = Solved(DefaultBeam(), TMethod::Stiffness);
  EXPECT_EQ(m.Result.Method, TMethod::Stiffness);
  EXPECT_EQ(m.Result.LPStatus, TLPStatus::NotRun);
  EXPECT_FALSE(m.Result.StrutLimitMet);
  // The support system is statically determinate: the reactions follow from the loads.
  EXPECT_NEAR(m.Result.ReactionLeft, 796.90, 0.005);
  EXPECT_NEAR(m.Result.ReactionRight, 792.91, 0.005);
  EXPECT_LT(m.Result.EquilibriumError, 1e-6);
  for (const TTrussNode& n : m.Nodes) {
    if (n.Active) continue;
    EXPECT_EQ(n.Ux, 0);
    EXPECT_EQ(n.Uy, 0);
  }
}

TEST(TrussSolve, StiffnessIterationMakesEightSolves) {
  const TTrussModel solved = Solved(DefaultBeam(), TMethod::Stiffness);
  const std::vector<double> seven = DefaultBeamForcesAfter(7), eight = DefaultBeamForcesAfter(8),
                            nine = DefaultBeamForcesAfter(9);
  ASSERT_EQ(eight.size(), solved.Members.size());
  for (std::size_t i = 0; i < eight.size(); ++i)
    EXPECT_EQ(solved.Members[i].Force, eight[i]) << i;
  EXPECT_NE(seven, eight);
  EXPECT_NE(nine, eight);
}

TEST(TrussSolve, StiffnessRules) {
  TTrussModel m = Built(DefaultBeam());
  m.SetStiffness(true);
  const TTrussMember& web = m.Members[m.Members.size() - 1];
  EXPECT_DOUBLE_EQ(web.EA, m.Material.Ecm * m.Input.b * web.Width);
  // A named tie with a tiny force keeps the stiffness of 0.2 % of its section in steel.
  TTrussMember& tie = m.Members[0];
  ASSERT_EQ(tie.Group, TMemberGroup::MainTie);
  const double initial = tie.EA;
  tie.Force = 1e-6;
  const double webInitial = web.EA;
  m.Members.back().Force = 10;
  m.SetStiffness(false);
  EXPECT_DOUBLE_EQ(tie.EA, (initial + 0.002 * m.Input.b * tie.Width * m.Input.Es) / 2);
  EXPECT_DOUBLE_EQ(web.EA, (webInitial + 0.02 * m.Input.Es * 0.5 * web.Width) / 2);
}

TEST(TrussSolve, UnstableModelReportsASingularMatrix) {
  TTrussModel m = Built(DefaultBeam());
  std::erase_if(m.Members, [](const TTrussMember& t) { return t.Kind != TMemberKind::Horizontal; });
  for (TTrussMember& t : m.Members)
    t.Force = 7;
  m.Nodes[5].Uy = 3;
  EXPECT_FALSE(Iterate(m, 8));
  EXPECT_EQ(m.Result.ErrorText, kSingular);
  EXPECT_EQ(m.Members[0].Force, 7);
  EXPECT_EQ(m.Nodes[5].Uy, 3);
}

TEST(TrussSolve, InvalidInputLeavesResultsUntouched) {
  TTrussModel m = Solved(DefaultBeam());
  const TTrussModel before = m;
  m.Input.L = 999;
  EXPECT_FALSE(m.Solve());
  EXPECT_EQ(m.Result.ErrorText, "Duljina nosača mora biti 100 - 4000 cm.");
  ASSERT_EQ(m.Members.size(), before.Members.size());
  for (std::size_t i = 0; i < m.Members.size(); ++i) {
    EXPECT_EQ(m.Members[i].Force, before.Members[i].Force);
    EXPECT_EQ(m.Members[i].Width, before.Members[i].Width);
  }
  EXPECT_EQ(m.Result.ReactionLeft, before.Result.ReactionLeft);
  EXPECT_EQ(m.Result.LPIterations, before.Result.LPIterations);
  EXPECT_EQ(m.Result.MaxStrutUtil, before.Result.MaxStrutUtil);
  EXPECT_EQ(m.Nodes.size(), before.Nodes.size());

  TKVInput thin = DefaultBeam();
  thin.b = 100;
  TTrussModel fresh(thin);
  EXPECT_FALSE(fresh.Solve());
  EXPECT_EQ(fresh.Result.ErrorText, "Debljina nosača mora biti 12 - 100 cm.");
  EXPECT_TRUE(fresh.Nodes.empty());
  EXPECT_TRUE(fresh.Members.empty());
}

// A bearing node is typed by the ties anchored in it, as every node: the optimisation
// anchors the main tie alone (CCT); the stiffness iteration of the beam without an opening
// anchors a web tie there too (CTT), which lowers the bearing's strength.
TEST(TrussSolve, BearingsAreTypedByTheirOwnTies) {
  const TTrussModel lp = Solved(NoOpening());
  EXPECT_EQ(lp.Result.BearingTypeLeft, TNodeType::CCT);
  EXPECT_EQ(lp.Result.BearingTiesRight, 1);
  EXPECT_DOUBLE_EQ(lp.Result.BearingUtilLeft, lp.Result.BearingStressLeft / lp.Material.SigRdCCT);
  const TTrussModel stiffness = Solved(NoOpening(), TMethod::Stiffness);
  for (bool left : {true, false}) {
    const TTrussResult& r = stiffness.Result;
    const int node = left ? stiffness.Grid().LeftSupportNode : stiffness.Grid().RightSupportNode;
    const double reaction = left ? r.ReactionLeft : r.ReactionRight;
    int ties = 0;  // counted here from the members meeting the node
    for (const TTrussMember& m : stiffness.Members)
      if ((m.NodeI == node || m.NodeJ == node) && m.Force > 0.05 * reaction) ++ties;
    EXPECT_EQ(ties, 2) << left;
    EXPECT_EQ(left ? r.BearingTypeLeft : r.BearingTypeRight, TNodeType::CTT);
    EXPECT_DOUBLE_EQ(left ? r.BearingUtilLeft : r.BearingUtilRight,
                     (left ? r.BearingStressLeft : r.BearingStressRight) / stiffness.Material.SigRdCTT);
  }
}

TEST(TrussSolve, ThinWallFallsBackToTheRunWithoutStrutLimit) {
  const TTrussModel m = Solved(ThinWall());
  EXPECT_FALSE(m.Result.StrutLimitMet);
  EXPECT_EQ(m.Result.Method, TMethod::Optimisation);
  EXPECT_EQ(m.Result.LPStatus, TLPStatus::Optimal);
  EXPECT_GT(m.Result.MaxStrutUtil, 1);
  EXPECT_LT(m.Result.EquilibriumError, 1e-6);
}

// The eight solves leave the default beam far from settled: the last one still moves a
// force by a fifth of the largest force, which the results carry.
TEST(TrussSolve, StiffnessIterationRecordsItsLastForceChange) {
  const TTrussModel m = Solved(DefaultBeam(), TMethod::Stiffness);
  EXPECT_EQ(m.Result.StiffnessSolves, 8);
  EXPECT_DOUBLE_EQ(m.Result.LastForceChange,
                   RelativeChange(DefaultBeamForcesAfter(7), DefaultBeamForcesAfter(8)));
  EXPECT_NEAR(m.Result.LastForceChange, 0.2099, 1e-4);
  int tie = -1;
  EXPECT_NEAR(m.MaxTieForce(TMemberGroup::MainTie, tie), 129.2, 0.05);

  const TTrussModel optimised = Solved(DefaultBeam());
  EXPECT_EQ(optimised.Result.StiffnessSolves, 0);
  EXPECT_EQ(optimised.Result.LastForceChange, 0);
}

// Continued until no force moves by 0.1 % of the largest, the iteration reaches the
// main tie of the optimisation and of hand statics, M/z, and keeps every node in balance.
TEST(TrussSolve, ConvergedStiffnessMethodAgreesWithTheOptimisation) {
  const TTrussModel m = Solved(DefaultBeam(), TMethod::StiffnessConverged);
  EXPECT_EQ(m.Result.Method, TMethod::StiffnessConverged);
  EXPECT_EQ(m.Result.LPStatus, TLPStatus::NotRun);
  EXPECT_EQ(m.Result.StiffnessSolves, 45);
  EXPECT_LT(m.Result.LastForceChange, kConvergedForceChange);
  // It stops at the first solve that settles, and its forces are those of that solve.
  const int n = m.Result.StiffnessSolves;
  EXPECT_GE(RelativeChange(DefaultBeamForcesAfter(n - 2), DefaultBeamForcesAfter(n - 1)),
            kConvergedForceChange);
  const std::vector<double> last = DefaultBeamForcesAfter(n);
  ASSERT_EQ(last.size(), m.Members.size());
  for (std::size_t i = 0; i < last.size(); ++i)
    EXPECT_EQ(m.Members[i].Force, last[i]) << i;

  int tie = -1;
  const double converged = m.MaxTieForce(TMemberGroup::MainTie, tie);
  const double optimised = Solved(DefaultBeam()).MaxTieForce(TMemberGroup::MainTie, tie);
  const double statics = MainTieByStatics(m);
  EXPECT_NEAR(converged, optimised, 0.05 * optimised);
  EXPECT_NEAR(converged, statics, 0.05 * statics);
  EXPECT_NEAR(optimised, statics, 0.05 * statics);
  EXPECT_GT(converged, 3 * Solved(DefaultBeam(), TMethod::Stiffness).MaxTieForce(TMemberGroup::MainTie, tie));

  EXPECT_LE(m.Result.EquilibriumError, m.EquilibriumTolerance());
  EXPECT_LT(LargestNodeResidual(m), m.EquilibriumTolerance());
  EXPECT_NEAR(m.Result.ReactionLeft + m.Result.ReactionRight, m.Loads.TotalLoadEd, m.EquilibriumTolerance());
}

// The simplex ends "optimal" on forces far out of balance; the analysis rejects them and
// the stiffness iteration supplies forces in equilibrium.
TEST(TrussSolve, OptimumOutOfBalanceFallsBackToTheStiffnessIteration) {
  TTrussModel raw = Built(OutOfBalanceOptimum());
  EXPECT_EQ(raw.SolveLP(true), TLPStatus::Infeasible);
  EXPECT_EQ(raw.SolveLP(false), TLPStatus::Optimal);
  EXPECT_EQ(raw.Result.LPIterations, 4968);
  EXPECT_GT(LargestNodeResidual(raw), 200);

  const TTrussModel m = Solved(OutOfBalanceOptimum());
  EXPECT_EQ(m.Result.Method, TMethod::Stiffness);
  EXPECT_EQ(m.Result.LPStatus, TLPStatus::Optimal);
  EXPECT_EQ(m.Result.LPIterations, 4968);
  EXPECT_FALSE(m.Result.StrutLimitMet);
  EXPECT_NEAR(m.Result.LPRejectedError, 228.2227, 5e-5);
  EXPECT_EQ(m.Result.StiffnessSolves, 8);
  EXPECT_LE(m.Result.EquilibriumError, m.EquilibriumTolerance());
  EXPECT_LT(LargestNodeResidual(m), m.EquilibriumTolerance());
  EXPECT_NEAR(m.Result.ReactionLeft + m.Result.ReactionRight, m.Loads.TotalLoadEd, m.EquilibriumTolerance());
}

// Results whose forces leave a node unbalanced by more than the tolerance never stand,
// whichever method produced them.
TEST(TrussSolve, ForcesOutOfBalanceNeverStandAsADesign) {
  for (TMethod method : {TMethod::Optimisation, TMethod::Stiffness, TMethod::StiffnessConverged}) {
    const TTrussModel solved = Solved(DefaultBeam(), method);
    TTrussModel same = solved;
    EXPECT_TRUE(same.ResultsStand());
    EXPECT_EQ(same.Result.ErrorText, "");
    // A horizontal member between two nodes free in x: an extra force F leaves F at each end.
    int k = 0;
    while (!(solved.Members[k].Kind == TMemberKind::Horizontal &&
             !solved.Nodes[solved.Members[k].NodeI].FixX && !solved.Nodes[solved.Members[k].NodeJ].FixX))
      ++k;
    struct TCase {
      double extra;  // kN
      bool stands;
      const char* message;
    };
    const double tolerance = solved.EquilibriumTolerance();
    const TCase cases[] = {
        {0.5 * tolerance, true, ""},
        {2 * tolerance, false,
         "Proračun nije dao polje sila u ravnoteži (greška 0,0 kN) - provjerite ulazne podatke."},
        {228.2227, false,
         "Proračun nije dao polje sila u ravnoteži (greška 228,2 kN) - provjerite ulazne podatke."},
    };
    for (const TCase& c : cases) {
      TTrussModel m = solved;
      m.Members[k].Force += c.extra;
      m.ComputeReactions();
      EXPECT_EQ(m.ResultsStand(), c.stands) << c.extra;
      EXPECT_EQ(m.Result.ErrorText, c.message) << c.extra;
    }
  }
}

// The equilibrium check leaves every beam that was in balance as it was: the same runs,
// the same pivots, the same iteration counts.
TEST(TrussSolve, RegressionBeamsKeepTheirIterationCounts) {
  TKVInput thinGolden = DefaultBeam();
  thinGolden.b = 120;
  thinGolden.gkTop = 300;
  struct TCase {
    const char* name;
    TKVInput input;
    bool strutLimitMet;
    int iterations;
  };
  const TCase cases[] = {
      {"default", DefaultBeam(), true, 1819},
      {"no opening", NoOpening(), true, 1003},
      {"opening near left support", OpeningNearLeftSupport(), true, 1220},
      {"opening near right support", OpeningNearRightSupport(), true, 1623},
      {"long and low", LongAndLow(), true, 4054},
      {"tall and short", TallAndShort(), true, 1029},
      {"thin wall", ThinWall(), false, 1555},
      {"thin wall of the report", thinGolden, false, 1419},
      {"opening near bottom", OpeningNearBottom(), true, 997},
      {"opening near top", OpeningNearTop(), true, 877},
  };
  for (const TCase& c : cases) {
    const TTrussModel m = Solved(c.input);
    EXPECT_EQ(m.Result.Method, TMethod::Optimisation) << c.name;
    EXPECT_EQ(m.Result.StrutLimitMet, c.strutLimitMet) << c.name;
    EXPECT_EQ(m.Result.LPIterations, c.iterations) << c.name;
    EXPECT_EQ(m.Result.LPRejectedError, 0) << c.name;
    EXPECT_LT(LargestNodeResidual(m), 1e-6) << c.name;
  }
}

// Chord axes too close to the opening, as the grid rules alone would place them.
struct TStripCase {
  const char* name;
  TKVInput input;
  bool below;  // the strip below the opening, else above
};

TEST(TrussSolve, OpeningNearTopOrBottomKeepsTwoRowsInTheStrip) {
  const TStripCase cases[] = {{"opening 250 mm above the bottom", OpeningNearBottom(), true},
                              {"opening 300 mm below the top", OpeningNearTop(), false}};
  for (const TStripCase& c : cases) {
    // As the grid rules alone lay it: both optimisation runs fail and the stiffness
    // matrix is singular.
    auto grid = std::make_shared<TTrussGrid>(c.input);
    const double h = std::min(grid->XRightSupport - grid->XLeftSupport, c.input.H);
    grid->YBottomTie = std::max(0.05 * h, c.input.Cover + 35);
    grid->YTopChord = c.input.H - std::max(0.08 * h, c.input.Cover + 40);
    grid->LayGrid();
    grid->BuildMembers();
    grid->AssignGroups();
    TTrussModel before(grid, TLoadCombination());
    before.PlaceLoads();
    EXPECT_NE(before.SolveLP(true), TLPStatus::Optimal) << c.name;
    EXPECT_NE(before.SolveLP(false), TLPStatus::Optimal) << c.name;
    EXPECT_FALSE(Iterate(before, 8)) << c.name;
    EXPECT_EQ(before.Result.ErrorText, kSingular) << c.name;

    const TTrussModel after = Solved(c.input);
    EXPECT_EQ(c.below ? after.Grid().YBottomTie : after.Grid().YTopChord,
              c.below ? c.input.Cover + 35 : c.input.H - (c.input.Cover + 40))
        << c.name;
    EXPECT_EQ(after.Result.Method, TMethod::Optimisation) << c.name;
    EXPECT_LT(after.Result.EquilibriumError, 1e-6) << c.name;
  }
}

TEST(TrussSolve, SimplexMatchesGlpkOnTheOptimisationProblems) {
  struct Case {
    const char* name;
    TKVInput input;
  };
  const Case cases[] = {
      {"default", DefaultBeam()},
      {"no opening", NoOpening()},
      {"opening near left support", OpeningNearLeftSupport()},
      {"opening near right support", OpeningNearRightSupport()},
      {"long and low", LongAndLow()},
      {"tall and short", TallAndShort()},
      {"thin wall", ThinWall()},
  };
  for (const Case& c : cases) {
    const TTrussModel m = Built(c.input);
    for (bool limit : {true, false}) {
      TDoubleMat a;
      TDoubleArr b, cost, upper, x;
      m.BuildLP(limit, {}, a, b, cost, upper);
      double objective = 0;
      int iterations = 0;
      const TLPStatus status = Simplex(static_cast<int>(b.size()), static_cast<int>(cost.size()), a, b, cost,
                                       upper, x, objective, iterations);
      const TGlpkResult reference = GlpkSolve(a, b, cost, upper);
      SCOPED_TRACE(std::string(c.name) + (limit ? ", strut limit" : ", no strut limit"));
      EXPECT_EQ(status == TLPStatus::Optimal, reference.Optimal);
      if (status == TLPStatus::Optimal && reference.Optimal) {
        EXPECT_LT(std::abs(objective - reference.Objective), 1e-6 * std::abs(reference.Objective));
      }
    }
  }
}

TEST(TrussResults, CrossingStrutsShareTheCellWidth) {
  TTrussModel m = Built(DefaultBeam());
  int d = 0;
  while (m.Members[d].Partner < 0)
    ++d;
  TTrussMember &a = m.Members[d], &b = m.Members[m.Members[d].Partner];
  struct Case {
    double fa, fb;
    double widthShare;  // of DiagWidth, for member a
  };
  const Case cases[] = {{-10, -10, 0.5}, {-30, -10, 0.75}, {-10, 5, 1.0}, {-10, 0, 1.0}};
  const double initial = a.Width;
  for (const Case& c : cases) {
    a.Width = initial;
    b.Width = initial;
    a.Force = c.fa;
    b.Force = c.fb;
    m.ComputeStresses();
    EXPECT_DOUBLE_EQ(a.Width, std::max(initial, c.widthShare * a.DiagWidth)) << c.fa << " " << c.fb;
    EXPECT_DOUBLE_EQ(a.Stress, -c.fa * 1000 / (m.Input.b * a.Width));
    EXPECT_EQ(a.StressLimit, m.Material.SigRdStrut);
  }
}

TEST(TrussResults, NoCompressionMeansNoWorstStrut) {
  TTrussModel m = Built(DefaultBeam());
  m.Members[3].Force = 12;
  m.ComputeReactions();
  m.ComputeStresses();
  EXPECT_EQ(m.Result.MaxStrutUtil, 0);
  EXPECT_EQ(m.Result.MaxStrutMember, -1);
  EXPECT_EQ(m.Members[3].Stress, 0);
  EXPECT_DOUBLE_EQ(m.Result.TopLoadStress, 168.0 / 250);
  EXPECT_DOUBLE_EQ(m.Result.TopNodeUtil, m.Result.TopLoadStress / m.Material.SigRdCCC);
}

// The check that keeps an overflowed force from ever reaching a report as a design.
TEST(TrussSolve, ResultsThatAreNotFiniteAreCaught) {
  const TTrussModel solved = Solved(DefaultBeam());
  EXPECT_TRUE(solved.ResultsFinite());
  const double inf = std::numeric_limits<double>::infinity();
  const std::function<void(TTrussModel&)> spoil[] = {
      [&](TTrussModel& m) { m.Members.back().Force = inf; },
      [&](TTrussModel& m) { m.Nodes.front().Ry = -inf; },
      [&](TTrussModel& m) { m.Result.EquilibriumError = std::nan(""); },
      [&](TTrussModel& m) { m.Result.Checks.front().Util = inf; },
      [&](TTrussModel& m) { m.Result.Checks.back().Capacity = std::nan(""); },
  };
  for (const auto& s : spoil) {
    TTrussModel m = solved;
    s(m);
    EXPECT_FALSE(m.ResultsFinite());
  }
}

}  // namespace
}  // namespace kv
