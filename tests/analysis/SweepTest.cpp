#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "InputSweep.h"
#include "analysis/KVTruss.h"

namespace kv {
namespace {

constexpr int kSweepCases = 1000;
constexpr int kShards = 40;  // separate tests of 25 inputs each, so that they run side by side

// The inputs whose optimisation ends "optimal" on forces out of balance (tall walls 1 m
// long): the analysis rejects that run and falls back.
const std::set<int> kRejectedOptimum = {130, 295, 583, 798, 808, 904};

// The simplex iterations of each shard's inputs, summed: every input keeps its pivots,
// the rejected ones those of the run that replaced them.
constexpr long long kShardIterations[kShards] = {
    39388, 29173, 45207, 53213, 43258, 49841, 34238, 31982, 51836, 38930, 42407, 31215, 42593, 36169,
    45478, 54709, 44869, 33788, 32914, 23326, 35209, 35550, 36244, 47021, 52698, 41680, 49188, 43641,
    72371, 53120, 31653, 35046, 46433, 45654, 44661, 38983, 43190, 39824, 47751, 32026};

class SweepShard : public ::testing::TestWithParam<int> {};

// Every input that passes validation is solved, by the optimisation or its fallbacks,
// with finite forces and reactions in equilibrium with the loads.
TEST_P(SweepShard, EveryValidInputSolves) {
  test::TInputSweep sweep(20240611);
  long long iterations = 0;
  for (int c = 0; c < kSweepCases; ++c) {
    const TKVInput in = sweep.Next();
    if (c % kShards != GetParam()) continue;
    std::string message;
    ASSERT_TRUE(ValidateInput(in, message)) << c << ": " << message;
    TTrussModel m(in);
    ASSERT_TRUE(m.Solve()) << c << ": " << m.Result.ErrorText;
    bool finite = std::isfinite(m.Result.ReactionLeft) && std::isfinite(m.Result.ReactionRight) &&
                  std::isfinite(m.Result.EquilibriumError) && std::isfinite(m.Result.MaxStrutUtil);
    for (const TTrussMember& t : m.Members)
      finite = finite && std::isfinite(t.Force) && std::isfinite(t.Stress);
    EXPECT_TRUE(finite) << c;
    EXPECT_LE(m.Grid().ColCount, kMaxGridLines) << c;
    EXPECT_LE(m.Grid().RowCount, kMaxGridLines) << c;
    EXPECT_LE(m.Result.EquilibriumError, m.EquilibriumTolerance()) << c;
    EXPECT_EQ(m.Result.LPRejectedError > 0, kRejectedOptimum.count(c) == 1)
        << c << ": " << m.Result.LPRejectedError;
    iterations += m.Result.LPIterations;
  }
  EXPECT_EQ(iterations, kShardIterations[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Inputs, SweepShard, ::testing::Range(0, kShards));

}  // namespace
}  // namespace kv
