// Dense two-phase primal simplex with bounded variables: minimise C.X subject to
// A.X = B and 0 <= X <= Upper. Knows nothing about trusses; the layout optimisation is
// its only caller. Deterministic: same input, same pivots. The method written plainly,
// which the tests hold this solver to value for value, is tests/analysis/SimplexReference.h.
#pragma once

#include <optional>
#include <vector>

#include "analysis/KVLPTuning.h"

namespace kv {

using TDoubleArr = std::vector<double>;
using TDoubleMat = std::vector<TDoubleArr>;

// Outcome of Simplex. The numbers are the ones the results show; NotRun is no outcome
// of Simplex but the state of a model whose optimisation has not run.
enum class TLPStatus { NotRun = -1, Optimal = 0, Infeasible = 1, Unbounded = 2, IterationLimit = 3 };

// The upper bound callers pass for a variable without one. Bounds at or above
// kLPInfinity count as none, and a step that long means the problem is unbounded.
constexpr double kLPNoUpperBound = 1e30;
constexpr double kLPInfinity = 5e29;

// How one solve may share out its work; the values it finds never depend on it.
struct TSimplexOptions {
  // Most threads the solve may use, its own included; 0 = as many as this process may
  // use. Solves that run side by side on threads of their own take 1 each.
  int MaxThreads = 0;
  // How flushes are shared out; the measured defaults unless a test or benchmark sets it.
  std::optional<TSimplexFlushTuning> Tuning = std::nullopt;
};

// Solves the M x N problem. X (length N) and Objective are defined only for
// Optimal; Iterations counts every iteration of both phases whatever the status.
// Arrays shorter than M or N give Infeasible after no iteration.
TLPStatus Simplex(int M, int N, const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& C,
                  const TDoubleArr& Upper, TDoubleArr& X, double& Objective, int& Iterations,
                  const TSimplexOptions& Options = {});

}  // namespace kv
