// The bounded-variable simplex written plainly, as the method reads: the whole tableau
// as a matrix of rows, every step in place, no storage tricks. The tests hold the
// fast Simplex to it value for value, so that its pivot sequence is the method's.
#pragma once

#include <algorithm>
#include <cmath>

#include "analysis/KVLP.h"
#include "analysis/KVLPTolerances.h"

namespace kv::test {

// Minimises C.X with A.X = B and 0 <= X <= Upper on a dense tableau of N structural columns
// followed by M artificials: phase 1 minimises the sum of the artificials from the all-artificial
// basis, and phase 2 minimises the given costs, pricing structural columns only. Each iteration
// prices, runs a ratio test that may end in a bound flip, and pivots in place. Iterations counts
// each pricing pass in both phases, including the last one, which finds no column.
inline TLPStatus ReferenceSimplex(int M, int N, const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& C,
                                  const TDoubleArr& Upper, TDoubleArr& X, double& Objective,
                                  int& Iterations) {
  enum { AtLower, AtUpper, Basic };
  const int cols = N + M;
  TDoubleMat t(M, TDoubleArr(cols, 0.0));
  TDoubleArr beta(M), u(cols), c(cols), d(cols);
  std::vector<int> basis(M), status(cols);
  double bscale = 1;
  for (int i = 0; i < M; ++i) {
    // A row with negative B is negated, so B = -4 starts its artificial at 4, and the identity of
    // artificials is a feasible first basis.
    const double s = B[i] < 0 ? -1.0 : 1.0;
    for (int j = 0; j < N; ++j)
      t[i][j] = s * A[i][j];
    t[i][N + i] = 1;
    beta[i] = s * B[i];
    basis[i] = N + i;
    // bscale, the largest |B| and at least 1, scales the degeneracy and feasibility tolerances.
    bscale = std::max(bscale, std::abs(B[i]));
  }
  for (int j = 0; j < cols; ++j) {
    u[j] = j < N ? Upper[j] : kLPNoUpperBound;
    status[j] = j < N ? AtLower : Basic;
  }
  Iterations = 0;
  for (int phase = 1; phase <= 2; ++phase) {
    for (int j = 0; j < cols; ++j)
      c[j] = phase == 1 ? (j < N ? 0 : 1) : (j < N ? C[j] : 0);
    if (phase == 2) {
      for (int j = N; j < cols; ++j)
        u[j] = 0;
    }
    for (int j = 0; j < cols; ++j) {
      double sum = 0;
      for (int i = 0; i < M; ++i) {
        if (c[basis[i]] != 0) sum += c[basis[i]] * t[i][j];
      }
      d[j] = c[j] - sum;
    }
    // g counts consecutive degenerate steps; once it exceeds kDegenerateRun, the first eligible
    // column enters instead of the largest score.
    int g = 0;
    for (;;) {
      if (++Iterations > kIterationLimit) return TLPStatus::IterationLimit;
      const bool anti = g > kDegenerateRun;
      int e = -1;
      double best = 0, sigma = 1;
      for (int j = 0; j < (phase == 1 ? cols : N); ++j) {
        double score, dir;
        if (status[j] == AtLower && d[j] < -kPriceTol) {
          score = -d[j];
          dir = 1;
        } else if (status[j] == AtUpper && d[j] > kPriceTol) {
          score = d[j];
          dir = -1;
        } else {
          continue;
        }
        if (e < 0 || score > best) {
          e = j;
          best = score;
          sigma = dir;
          if (anti) break;
        }
      }
      if (e < 0) break;
      // Starting at the entering column's own range means that if no row stops it sooner, it flips
      // to its other bound.
      double theta = u[e];
      int r = -1, leaveStatus = AtLower;
      for (int i = 0; i < M; ++i) {
        const double alpha = sigma * t[i][e];
        double step;
        int bound;
        if (alpha > kPivotTol) {
          step = beta[i] / alpha;
          bound = AtLower;
        } else if (alpha < -kPivotTol && u[basis[i]] < kLPInfinity) {
          step = (u[basis[i]] - beta[i]) / (-alpha);
          bound = AtUpper;
        } else {
          continue;
        }
        // Steps within kTieTol go to the row whose basic variable has the lowest index.
        if (step < theta - kTieTol || (std::abs(step - theta) <= kTieTol && r >= 0 && basis[i] < basis[r])) {
          theta = step;
          r = i;
          leaveStatus = bound;
        }
      }
      // A step made slightly negative by rounding is taken as 0.
      if (theta < 0) theta = 0;
      if (theta >= kLPInfinity) return TLPStatus::Unbounded;
      g = theta < kDegenerateStep * bscale ? g + 1 : 0;
      for (int i = 0; i < M; ++i)
        beta[i] -= sigma * theta * t[i][e];
      if (r < 0) {
        status[e] = status[e] == AtLower ? AtUpper : AtLower;
        continue;
      }
      // From its upper bound sigma is -1, so the new value is u[e] less theta.
      const double entering = status[e] == AtLower ? sigma * theta : u[e] + sigma * theta;
      status[basis[r]] = leaveStatus;
      const double p = t[r][e];
      for (int j = 0; j < cols; ++j)
        t[r][j] /= p;
      for (int i = 0; i < M; ++i) {
        const double f = t[i][e];
        if (i == r || f == 0) continue;
        for (int j = 0; j < cols; ++j) {
          if (t[r][j] != 0) t[i][j] -= f * t[r][j];
        }
      }
      // The same elimination as on the rows makes d[e] zero.
      const double de = d[e];
      if (de != 0) {
        for (int j = 0; j < cols; ++j) {
          if (t[r][j] != 0) d[j] -= de * t[r][j];
        }
      }
      basis[r] = e;
      status[e] = Basic;
      beta[r] = entering;
    }
    if (phase == 1) {
      double w = 0;
      for (int i = 0; i < M; ++i) {
        // Artificials left basic or at their upper bound keep the phase-1 sum positive, and above
        // tolerance there is no feasible point.
        if (basis[i] >= N) w += beta[i];
      }
      for (int j = N; j < cols; ++j) {
        if (status[j] == AtUpper) w += u[j];
      }
      if (w > kFeasibilityTol * bscale) return TLPStatus::Infeasible;
    }
  }
  // Nonbasic columns at their upper bound take Upper, basic ones their beta, and the rest 0.
  X.assign(N, 0.0);
  for (int j = 0; j < N; ++j) {
    if (status[j] == AtUpper) X[j] = Upper[j];
  }
  for (int i = 0; i < M; ++i) {
    if (basis[i] < N) X[basis[i]] = beta[i];
  }
  Objective = 0;
  for (int j = 0; j < N; ++j)
    Objective += C[j] * X[j];
  return TLPStatus::Optimal;
}

}  // namespace kv::test
