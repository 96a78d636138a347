#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "SimplexReference.h"
#include "TestBeams.h"
#include "analysis/KVLP.h"
#include "analysis/KVLPTuning.h"

namespace kv {
namespace {

constexpr double kNone = kLPNoUpperBound;

struct TProblem {
  TDoubleMat A;
  TDoubleArr B, C, Upper;
};

struct TOutcome {
  TLPStatus Status = TLPStatus::NotRun;
  TDoubleArr X;
  double Objective = 0;
  int Iterations = -1;
};

TOutcome Solve(const TProblem& p, const TSimplexOptions& Options = {}) {
  TOutcome o;
  o.Status = Simplex(static_cast<int>(p.B.size()), static_cast<int>(p.C.size()), p.A, p.B, p.C, p.Upper, o.X,
                     o.Objective, o.Iterations, Options);
  return o;
}

// Rows A.x <= B (B >= 0) and an objective to maximise, posed as a phase-1 problem: the
// artificial variables play the slacks, and one more row that never binds makes every
// column's sum equal to its objective coefficient, so phase 1 runs the largest-
// coefficient rule on exactly this problem from the origin.
TProblem PhaseOneProblem(TDoubleMat A, TDoubleArr B, const TDoubleArr& objective, double slackOfExtraRow,
                         TDoubleArr upper) {
  TDoubleArr extra(objective.size());
  for (std::size_t j = 0; j < objective.size(); ++j) {
    double sum = 0;
    for (const TDoubleArr& row : A)
      sum += row[j];
    extra[j] = objective[j] - sum;
  }
  A.push_back(extra);
  B.push_back(slackOfExtraRow);
  return {A, B, TDoubleArr(objective.size(), 1.0), upper};
}

// The Klee-Minty cube in n dimensions, on which that rule visits all 2^n vertices.
TProblem KleeMinty(int n) {
  TDoubleMat A(n, TDoubleArr(n, 0.0));
  TDoubleArr B(n), objective(n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < i; ++j)
      A[i][j] = std::ldexp(1.0, i - j + 1);
    A[i][i] = 1;
    B[i] = std::pow(5.0, i + 1);
    objective[i] = std::ldexp(1.0, n - i - 1);
  }
  return PhaseOneProblem(A, B, objective, std::pow(5.0, n + 1), TDoubleArr(n, kNone));
}

TEST(Simplex, StatusOfSmallProblems) {
  struct Case {
    const char* name;
    TProblem problem;
    TLPStatus status;
    TDoubleArr x;  // expected for Optimal
    double objective;
  };
  const Case cases[] = {
      {"two equations", {{{1, 1}, {1, -1}}, {4, 2}, {1, 2}, {kNone, kNone}}, TLPStatus::Optimal, {3, 1}, 5},
      {"contradicting rows",
       {{{1, 1}, {1, 1}}, {1, 2}, {1, 1}, {kNone, kNone}},
       TLPStatus::Infeasible,
       {},
       0},
      {"bounds too tight", {{{1, 1}}, {10}, {1, 1}, {3, 3}}, TLPStatus::Infeasible, {}, 0},
      {"objective without limit", {{{1, -1}}, {0}, {-1, 0}, {kNone, kNone}}, TLPStatus::Unbounded, {}, 0},
      {"upper bound 0", {{{1, 1}}, {1}, {-1, 0}, {0, kNone}}, TLPStatus::Optimal, {0, 1}, 0},
      {"no rows, bounded", {{}, {}, {-1}, {5}}, TLPStatus::Optimal, {5}, -5},
      {"no rows, free", {{}, {}, {-1}, {kNone}}, TLPStatus::Unbounded, {}, 0},
      {"all right-hand sides zero",
       {{{1, -1, 0}, {0, 1, -1}}, {0, 0}, {1, 1, 1}, {kNone, kNone, kNone}},
       TLPStatus::Optimal,
       {0, 0, 0},
       0},
  };
  for (const Case& c : cases) {
    const TOutcome o = Solve(c.problem);
    ASSERT_EQ(o.Status, c.status) << c.name;
    EXPECT_GE(o.Iterations, 1) << c.name;
    if (c.status != TLPStatus::Optimal) continue;
    ASSERT_EQ(o.X.size(), c.x.size()) << c.name;
    for (std::size_t j = 0; j < c.x.size(); ++j)
      EXPECT_NEAR(o.X[j], c.x[j], 1e-12) << c.name << " x" << j;
    EXPECT_NEAR(o.Objective, c.objective, 1e-12) << c.name;
  }
}

TEST(Simplex, BoundFlipTakesTheVariableToItsUpperBound) {
  // minimise -x with x + y = 10, x <= 5: x enters, its own bound (5) is nearer than the
  // row's limit (10), so it flips to 5; y then replaces the artificial. One pricing pass
  // ends each phase: 2 + 1 iterations in phase 1, 1 in phase 2.
  const TOutcome o = Solve({{{1, 1}}, {10}, {-1, 0}, {5, kNone}});
  ASSERT_EQ(o.Status, TLPStatus::Optimal);
  EXPECT_EQ(o.X[0], 5);
  EXPECT_EQ(o.X[1], 5);
  EXPECT_EQ(o.Objective, -5);
  EXPECT_EQ(o.Iterations, 4);
}

TEST(Simplex, NegativeRightHandSideEqualsTheNegatedRow) {
  const TProblem given = {{{1, 2, -1, 0}, {-3, 1, 0, 2}}, {-4, 5}, {2, 3, 1, 1}, {kNone, 2, kNone, kNone}};
  TProblem negated = given;
  for (double& a : negated.A[0])
    a = -a;
  negated.B[0] = 4;
  const TOutcome a = Solve(given);
  const TOutcome b = Solve(negated);
  ASSERT_EQ(a.Status, TLPStatus::Optimal);
  ASSERT_EQ(b.Status, TLPStatus::Optimal);
  EXPECT_EQ(a.Iterations, b.Iterations);
  EXPECT_EQ(a.Objective, b.Objective);
  for (std::size_t j = 0; j < a.X.size(); ++j)
    EXPECT_EQ(a.X[j], b.X[j]);
  EXPECT_NEAR(-a.X[0] - 2 * a.X[1] + a.X[2], 4, 1e-12);
}

TEST(Simplex, LargestCoefficientRuleWalksTheKleeMintyCube) {
  // 2^n - 1 pivots and one final pricing pass; phase 1 then leaves the extra row's
  // artificial positive, so the problem reports infeasible.
  for (int n : {3, 6, 10}) {
    const TOutcome o = Solve(KleeMinty(n));
    EXPECT_EQ(o.Status, TLPStatus::Infeasible) << n;
    EXPECT_EQ(o.Iterations, 1 << n) << n;
  }
}

TEST(Simplex, IterationLimit) {
  const TOutcome o = Solve(KleeMinty(16));  // 65536 iterations needed
  EXPECT_EQ(o.Status, TLPStatus::IterationLimit);
  EXPECT_EQ(o.Iterations, 60001);
}

TEST(Simplex, AntiCyclingEndsACycleOfDegeneratePivots) {
  // Chvatal's example cycles through six degenerate bases under the largest-
  // coefficient rule with ties left by the lowest index; x1 <= 1 is a bound here.
  // After 61 degenerate iterations the first eligible column enters and the run ends.
  const TProblem p = PhaseOneProblem({{0.5, -5.5, -2.5, 9}, {0.5, -1.5, -0.5, 1}}, {0, 0}, {10, -57, -9, -24},
                                     1000, {1, kNone, kNone, kNone});
  const TOutcome o = Solve(p);
  EXPECT_EQ(o.Status, TLPStatus::Infeasible);
  EXPECT_GT(o.Iterations, 61);
  EXPECT_LT(o.Iterations, 80);
}

TEST(Simplex, TooShortArraysAreRejected) {
  TDoubleArr x;
  double objective = 0;
  int iterations = -1;
  EXPECT_EQ(Simplex(2, 2, {{1, 1}}, {1, 1}, {1, 1}, {kNone, kNone}, x, objective, iterations),
            TLPStatus::Infeasible);
  EXPECT_EQ(iterations, 0);
  EXPECT_EQ(Simplex(1, 3, {{1, 1}}, {1}, {1, 1, 1}, {kNone, kNone, kNone}, x, objective, iterations),
            TLPStatus::Infeasible);
}

// Problems shaped like the layout optimisation: columns in pairs that are exact
// negatives (tension and compression), positive costs, bounds on the second of each
// pair, right-hand sides of both signs and zero, coefficients drawn from a few values
// so that ties and degenerate steps are common. Half have costs of both signs, which
// lets a variable enter just after its mirror.
TProblem RandomProblem(std::mt19937_64& gen) {
  auto unit = [&] { return static_cast<double>(gen() >> 11) * 0x1.0p-53; };
  const double simple[] = {-1, -0.5, 0, 0, 0.5, 1};
  const int m = 3 + static_cast<int>(unit() * 22);
  const int pairs = m + static_cast<int>(unit() * 2 * m);
  const bool mixedCosts = unit() < 0.5;
  TProblem p;
  p.A.assign(m, TDoubleArr(2 * pairs, 0.0));
  for (int i = 0; i < m; ++i) {
    for (int k = 0; k < pairs; ++k) {
      const double a = unit() < 0.5 ? simple[gen() % 6] : 2 * unit() - 1;
      p.A[i][2 * k] = a;
      p.A[i][2 * k + 1] = -a;
    }
    const double b = unit();
    p.B.push_back(b < 0.3 ? 0 : b < 0.6 ? -10 * unit() : 10 * unit());
  }
  for (int k = 0; k < pairs; ++k) {
    p.C.push_back(mixedCosts ? 2 * unit() - 0.5 : 1 + 2 * unit());
    p.C.push_back(mixedCosts ? 2 * unit() - 0.5 : 0.1 + 0.4 * unit());
    p.Upper.push_back(kNone);
    const double u = unit();
    p.Upper.push_back(u < 0.1 ? 0 : u < 0.6 ? 2 * unit() : kNone);
  }
  return p;
}

TOutcome SolvePlainly(const TProblem& p) {
  TOutcome o;
  o.Status = test::ReferenceSimplex(static_cast<int>(p.B.size()), static_cast<int>(p.C.size()), p.A, p.B, p.C,
                                    p.Upper, o.X, o.Objective, o.Iterations);
  return o;
}

// The same status and iteration count and, at an optimum, the same bits in the
// objective and in every X.
::testing::AssertionResult SameBits(const TOutcome& a, const TOutcome& b) {
  if (a.Status != b.Status || a.Iterations != b.Iterations)
    return ::testing::AssertionFailure()
           << "status " << static_cast<int>(a.Status) << " / " << static_cast<int>(b.Status)
           << ", iterations " << a.Iterations << " / " << b.Iterations;
  if (a.Status != TLPStatus::Optimal) return ::testing::AssertionSuccess();
  const bool same = std::memcmp(&a.Objective, &b.Objective, sizeof(double)) == 0 &&
                    a.X.size() == b.X.size() &&
                    std::memcmp(a.X.data(), b.X.data(), a.X.size() * sizeof(double)) == 0;
  if (!same) return ::testing::AssertionFailure() << "objective or X differ in their bits";
  return ::testing::AssertionSuccess();
}

// The programme of the default beam's first optimisation run (with the strut limit).
const TProblem& DefaultBeamProblem() {
  static const TProblem p = [] {
    TProblem problem;
    test::Built(test::DefaultBeam()).BuildLP(true, {}, problem.A, problem.B, problem.C, problem.Upper);
    return problem;
  }();
  return p;
}

// Every flush through a team of this many threads, whatever its size, over column
// blocks this wide; 0 threads: the measured defaults. Block widths that are no multiple
// of the kernels' vector width run their tails too.
struct TFlushCase {
  const char* name;
  int threads;
  int columnBlock;
};
const TFlushCase kFlushCases[] = {
    {"defaults", 0, 0},
    {"one thread, blocks of 8 columns", 1, 8},
    {"three threads, blocks of 5 columns", 3, 5},
    {"eight threads, blocks of 21 columns", 8, 21},
};

TSimplexOptions TunedOptions(const TFlushCase& c) {
  if (c.threads == 0) return {};
  return {0, TSimplexFlushTuning{0, 0, c.columnBlock, c.threads}};
}

TEST(Simplex, FollowsThePlainMethodValueForValue) {
  std::mt19937_64 gen(7);
  std::vector<TProblem> problems;
  std::vector<TOutcome> plain;
  int statuses[4] = {};
  for (int c = 0; c < 600; ++c) {
    problems.push_back(RandomProblem(gen));
    plain.push_back(SolvePlainly(problems.back()));
    ++statuses[static_cast<int>(plain.back().Status)];
  }
  EXPECT_GT(statuses[static_cast<int>(TLPStatus::Optimal)], 100);
  EXPECT_GT(statuses[static_cast<int>(TLPStatus::Infeasible)], 10);
  EXPECT_GT(statuses[static_cast<int>(TLPStatus::Unbounded)], 5);
  const TOutcome beam = SolvePlainly(DefaultBeamProblem());
  ASSERT_EQ(beam.Status, TLPStatus::Optimal);

  for (const TFlushCase& f : kFlushCases) {
    const TSimplexOptions options = TunedOptions(f);
    for (std::size_t c = 0; c < problems.size(); ++c)
      ASSERT_TRUE(SameBits(Solve(problems[c], options), plain[c])) << f.name << ", problem " << c;
    EXPECT_TRUE(SameBits(Solve(DefaultBeamProblem(), options), beam)) << f.name << ", default beam";
    // The default beam runs on one thread; the lowered limits send it through the team.
    EXPECT_EQ(LastSimplexThreads(), std::max(1, f.threads)) << f.name;
  }
}

TEST(Simplex, ThreadLimitCapsTheTeamAndNotTheResult) {
  const TSimplexFlushTuning tuning{0, 0, 64, 4};
  const TOutcome team = Solve(DefaultBeamProblem(), {0, tuning});
  ASSERT_EQ(LastSimplexThreads(), 4);
  struct Case {
    int limit;
    int threads;
  };
  const Case cases[] = {{2, 2}, {1, 1}, {8, 4}, {0, 4}, {-1, 4}};
  for (const Case& c : cases) {
    EXPECT_TRUE(SameBits(Solve(DefaultBeamProblem(), {c.limit, tuning}), team)) << c.limit;
    EXPECT_EQ(LastSimplexThreads(), c.threads) << c.limit;
  }
}

// As the calculation runs its combinations and the batch its projects: solves side by
// side, each with its own limit and team, none touching another's.
TEST(Simplex, SolvesSideBySideKeepTheirOwnLimits) {
  const TSimplexFlushTuning tuning{0, 0, 64, 3};
  const TOutcome alone = Solve(DefaultBeamProblem(), {0, tuning});
  std::vector<TOutcome> outcomes(4);
  std::vector<int> threads(outcomes.size());
  std::vector<std::thread> solvers;
  for (std::size_t i = 0; i < outcomes.size(); ++i)
    solvers.emplace_back([&, i] {
      outcomes[i] = Solve(DefaultBeamProblem(), {static_cast<int>(i), tuning});
      threads[i] = LastSimplexThreads();
    });
  for (std::thread& t : solvers)
    t.join();
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    EXPECT_TRUE(SameBits(outcomes[i], alone)) << i;
    EXPECT_EQ(threads[i], i == 0 ? 3 : static_cast<int>(i)) << i;
  }
}

}  // namespace
}  // namespace kv
