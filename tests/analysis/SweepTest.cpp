#include <gtest/gtest.h>

#include <cmath>

#include "InputSweep.h"
#include "analysis/KVTruss.h"

namespace kv {
namespace {

constexpr int kSweepCases = 1000;
constexpr int kShards = 40;  // separate tests of 25 inputs each, so that they run side by side

class SweepShard : public ::testing::TestWithParam<int> {};

// Every input that passes validation is solved, by the optimisation or its fallbacks,
// with finite forces and reactions.
TEST_P(SweepShard, EveryValidInputSolves) {
  test::TInputSweep sweep(20240611);
  for (int c = 0; c < kSweepCases; ++c) {
    const TKVInput in = sweep.Next();
    if (c % kShards != GetParam()) continue;
    std::string message;
    ASSERT_TRUE(ValidateInput(in, message)) << c << ": " << message;
    TTrussModel m(in);
    ASSERT_TRUE(m.Solve()) << c << ": " << m.ErrorText;
    bool finite = std::isfinite(m.ReactionLeft) && std::isfinite(m.ReactionRight) &&
                  std::isfinite(m.EquilibriumError) && std::isfinite(m.MaxStrutUtil);
    for (const TTrussMember& t : m.Members)
      finite = finite && std::isfinite(t.Force) && std::isfinite(t.Stress);
    EXPECT_TRUE(finite) << c;
    EXPECT_LE(m.ColCount, kMaxGridLines) << c;
    EXPECT_LE(m.RowCount, kMaxGridLines) << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, SweepShard, ::testing::Range(0, kShards));

}  // namespace
}  // namespace kv
