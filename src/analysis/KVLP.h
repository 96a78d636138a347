// Dense two-phase primal simplex with bounded variables: minimise C.X subject to
// A.X = B and 0 <= X <= Upper. Knows nothing about trusses; the layout
// optimisation is its only caller. Deterministic: same input, same pivots.
#pragma once

#include <vector>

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

// Solves the M x N problem. X (length N) and Objective are defined only for
// Optimal; Iterations counts every iteration of both phases whatever the status.
// Arrays shorter than M or N give Infeasible after no iteration.
TLPStatus Simplex(int M, int N, const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& C,
                  const TDoubleArr& Upper, TDoubleArr& X, double& Objective, int& Iterations);

// Most threads one solve may use, its own included; 0 (the default) = as many as this process may use.
// Process-wide, for the solves that start after it; callable from any thread.
void SetSimplexThreadLimit(int MaxThreads);

// How a solve shares out a flush (its pending pivots applied to the whole tableau).
// Results do not depend on it: every row takes the same arithmetic on any thread and
// in any column block. Tests and benchmarks change it to drive small programmes
// through the thread team and the column blocks; the defaults are measured.
struct TSimplexFlushTuning {
  double TeamMinWork;    // entry updates (rows x columns x pivots) from which a flush is shared
  double WorkPerThread;  // and then one thread per this many of them
  int ColumnBlock;       // columns a flush takes at a time through its rows
  int Threads;           // team size, the caller included; 0 = as many CPUs as this process may use
};
TSimplexFlushTuning DefaultSimplexFlushTuning();
// Process-wide, for the solves that start after it; SetSimplexThreadLimit still applies.
void SetSimplexFlushTuning(const TSimplexFlushTuning& Tuning);
// Most threads a flush of the last Simplex call on this thread used, its own included.
int LastSimplexThreads();

}  // namespace kv
