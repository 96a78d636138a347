// Dense two-phase primal simplex with bounded variables: minimise C.X subject to
// A.X = B and 0 <= X <= Upper. Knows nothing about trusses; the layout
// optimisation is its only caller. Deterministic: same input, same pivots.
#pragma once

#include <vector>

namespace kv {

using TDoubleArr = std::vector<double>;
using TDoubleMat = std::vector<TDoubleArr>;

// Status codes of Simplex.
constexpr int kLPOptimal = 0;
constexpr int kLPInfeasible = 1;
constexpr int kLPUnbounded = 2;
constexpr int kLPIterationLimit = 3;

// Upper bounds at or above this mean "no upper bound"; callers pass 1e30.
constexpr double kLPInfinity = 5e29;

// Solves the M x N problem. X (length N) and Objective are defined only for
// status 0; Iterations counts every iteration of both phases whatever the status.
// Arrays shorter than M or N give status 1 after no iteration.
int Simplex(int M, int N, const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& C,
            const TDoubleArr& Upper, TDoubleArr& X, double& Objective, int& Iterations);

}  // namespace kv
