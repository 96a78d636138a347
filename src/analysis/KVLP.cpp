// Dense two-phase primal simplex with bounded variables, in value form: the basic
// values are kept directly and moved by each step, bounds are handled by flips.
// Every update keeps one fixed arithmetic form, so the pivot sequence (and the
// iteration count the report prints) is the same on every run and machine. The
// tableau and its fast storage are TTableau's.
#include "analysis/KVLP.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "analysis/KVLPTolerances.h"
#include "analysis/KVLPTuning.h"
#include "analysis/KVRowKernels.h"
#include "analysis/KVTableau.h"

namespace kv {

namespace {

constexpr int kNoColumn = -1;
constexpr int kNoRow = -1;

// What LastSimplexThreads reports.
thread_local int LastThreads = 1;

enum class TVarStatus : std::uint8_t { AtLower, AtUpper, Basic };

// Phase 1 starts from the artificial basis with every basic value non-negative: row i
// of [A | I] times the sign of B[i] (+1 for 0).
TDoubleArr PhaseOneRowSigns(const TDoubleArr& B, int M) {
  TDoubleArr signs(M);
  for (int i = 0; i < M; ++i)
    signs[i] = B[i] < 0 ? -1.0 : 1.0;
  return signs;
}

class TSimplexRun {
 public:
  TSimplexRun(int M, int N, const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& Upper,
              const TSimplexOptions& Options)
      : TSimplexRun(M, N, A, B, Upper, PhaseOneRowSigns(B, M), Options) {}
  // Phase 1 (artificial costs) or 2 (the problem's costs) to its end: Optimal when no
  // column prices out, else the status that ended it.
  TLPStatus RunPhase(int Phase, const TDoubleArr& C);
  bool Phase1Feasible() const;
  void Result(const TDoubleArr& Upper, TDoubleArr& X) const;
  int MostThreads() const { return Tableau.MostThreads(); }

  int Iterations = 0;

 private:
  TSimplexRun(int M, int N, const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& Upper,
              const TDoubleArr& RowSign, const TSimplexOptions& Options);
  void ComputeReducedCosts();
  // The entering column and its direction Sigma (+1 up from its lower bound, -1 down
  // from its upper one), or kNoColumn when none prices out.
  int Price(bool AntiCycling, double& Sigma) const;
  // Step along the entering column Col in direction Sigma and the row that limits it
  // (kNoRow: the column's own bound limits it, a bound flip).
  double RatioTest(const double* Col, int e, double Sigma, int& LeaveRow, TVarStatus& LeaveStatus) const;
  void BoundFlip(int e);
  // Variable e enters the basis in row r with EnteringValue, the basic variable there
  // leaves at LeaveStatus.
  void Pivot(int r, int e, TVarStatus LeaveStatus, double EnteringValue);
  void SetStatus(int Var, TVarStatus NewStatus);

  int M, N;
  int Phase = 1;
  TTableau Tableau;
  TDoubleArr Beta;  // basic values, per row
  std::vector<int> Basis;
  TDoubleArr U, Cost, D;
  std::vector<TVarStatus> Status;
  // Per variable -1 at its lower bound, +1 at its upper bound, 0 when it cannot enter
  // (basic, or artificial in phase 2): the reduced cost times it is the pricing score
  // of a candidate, the negative of its direction.
  TDoubleArr PriceSign;
  double BScale = 1;
};

TSimplexRun::TSimplexRun(int m, int n, const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& Upper,
                         const TDoubleArr& RowSign, const TSimplexOptions& Options)
    : M(m),
      N(n),
      Tableau(m, n, A, RowSign, Options.Tuning.value_or(DefaultSimplexFlushTuning()),
              std::max(0, Options.MaxThreads)) {
  Beta.resize(M);
  Basis.resize(M);
  U.resize(N + M);
  Cost.assign(N + M, 0.0);
  D.assign(N + M, 0.0);
  Status.resize(N + M);
  for (int i = 0; i < M; ++i) {
    Beta[i] = RowSign[i] * B[i];
    Basis[i] = N + i;
    BScale = std::max(BScale, std::abs(B[i]));
  }
  PriceSign.assign(N + M, 0.0);
  for (int j = 0; j < N; ++j) {
    U[j] = Upper[j];
    SetStatus(j, TVarStatus::AtLower);
  }
  for (int j = N; j < N + M; ++j) {
    U[j] = kLPNoUpperBound;
    SetStatus(j, TVarStatus::Basic);
  }
}

void TSimplexRun::SetStatus(int Var, TVarStatus NewStatus) {
  Status[Var] = NewStatus;
  const bool canEnter = NewStatus != TVarStatus::Basic && (Phase == 1 || Var < N);
  PriceSign[Var] = !canEnter ? 0 : NewStatus == TVarStatus::AtLower ? -1 : 1;
}

void TSimplexRun::ComputeReducedCosts() {
  // d_j = c_j - z_j, where z_j = c_B . (column j) is summed over the rows in ascending order.
  TDoubleArr basicCost(M), z;
  for (int i = 0; i < M; ++i)
    basicCost[i] = Cost[Basis[i]];
  Tableau.WeightedRowSum(basicCost, z);
  for (int j = 0; j < N + M; ++j)
    D[j] = Cost[j] - z[j];
}

int TSimplexRun::Price(bool AntiCycling, double& Sigma) const {
  // A column at its lower bound with d < -tol may increase, one at its upper bound with
  // d > tol may decrease; the largest |d| wins, the lower index on equal scores.
  const int count = N + M;
  if (!AntiCycling) {
    double best = 0;
    const int j = FirstLargestProduct(PriceSign.data(), D.data(), count, best);
    if (j < 0 || !(best > kPriceTol)) return kNoColumn;
    Sigma = -PriceSign[j];
    return j;
  }
  // Anti-cycling: the first candidate.
  for (int j = 0; j < count; ++j) {
    if (PriceSign[j] * D[j] > kPriceTol) {
      Sigma = -PriceSign[j];
      return j;
    }
  }
  return kNoColumn;
}

double TSimplexRun::RatioTest(const double* Col, int e, double Sigma, int& LeaveRow,
                              TVarStatus& LeaveStatus) const {
  double theta = U[e];
  LeaveRow = kNoRow;
  for (int i = 0; i < M; ++i) {
    const double alpha = Sigma * Col[i];
    double t;
    TVarStatus bound;
    if (alpha > kPivotTol) {
      t = Beta[i] / alpha;
      bound = TVarStatus::AtLower;
    } else if (alpha < -kPivotTol && U[Basis[i]] < kLPInfinity) {
      t = (U[Basis[i]] - Beta[i]) / (-alpha);
      bound = TVarStatus::AtUpper;
    } else {
      continue;
    }
    const bool shorter = t < theta - kTieTol;
    const bool winsTie = std::abs(t - theta) <= kTieTol && LeaveRow != kNoRow && Basis[i] < Basis[LeaveRow];
    if (shorter || winsTie) {
      theta = t;
      LeaveRow = i;
      LeaveStatus = bound;
    }
  }
  return theta;
}

void TSimplexRun::BoundFlip(int e) {
  SetStatus(e, Status[e] == TVarStatus::AtLower ? TVarStatus::AtUpper : TVarStatus::AtLower);
}

void TSimplexRun::Pivot(int r, int e, TVarStatus LeaveStatus, double EnteringValue) {
  SetStatus(Basis[r], LeaveStatus);
  // Row r divided by the entering entry replaces row r, and every other row loses its
  // multiple of it: the reduced costs, the objective row, d_e times.
  Tableau.Pivot(r, e, Basis[r], D);
  Basis[r] = e;
  SetStatus(e, TVarStatus::Basic);
  Beta[r] = EnteringValue;
}

TLPStatus TSimplexRun::RunPhase(int phase, const TDoubleArr& C) {
  Tableau.Flush();
  Phase = phase;
  for (int j = 0; j < N; ++j)
    Cost[j] = Phase == 1 ? 0 : C[j];
  for (int j = N; j < N + M; ++j) {
    Cost[j] = Phase == 1 ? 1 : 0;
    if (Phase == 2) U[j] = 0;  // no artificial may grow again
  }
  if (Phase == 2) {
    for (int j = N; j < N + M; ++j) {
      Tableau.Retire(j);
      SetStatus(j, Status[j]);
    }
  }
  ComputeReducedCosts();
  int degenerate = 0;
  for (;;) {
    if (++Iterations > kIterationLimit) return TLPStatus::IterationLimit;
    const bool antiCycling = degenerate > kDegenerateRun;

    double sigma = 1;
    const int e = Price(antiCycling, sigma);
    if (e == kNoColumn) return TLPStatus::Optimal;

    const double* col = Tableau.EnteringColumn(e);
    int r;
    TVarStatus leaveStatus = TVarStatus::AtLower;
    double theta = RatioTest(col, e, sigma, r, leaveStatus);
    if (theta < 0) theta = 0;
    if (theta >= kLPInfinity) return TLPStatus::Unbounded;
    degenerate = theta < kDegenerateStep * BScale ? degenerate + 1 : 0;
    // The step: every basic value moves with the entering variable.
    for (int i = 0; i < M; ++i)
      Beta[i] -= sigma * theta * col[i];

    if (r == kNoRow) {
      BoundFlip(e);
    } else {
      const double entering = Status[e] == TVarStatus::AtLower ? sigma * theta : U[e] + sigma * theta;
      Pivot(r, e, leaveStatus, entering);
    }
  }
}

bool TSimplexRun::Phase1Feasible() const {
  double w = 0;
  for (int i = 0; i < M; ++i) {
    if (Basis[i] >= N) w += Beta[i];
  }
  for (int j = N; j < N + M; ++j) {
    if (Status[j] == TVarStatus::AtUpper) w += U[j];
  }
  return !(w > kFeasibilityTol * BScale);
}

void TSimplexRun::Result(const TDoubleArr& Upper, TDoubleArr& X) const {
  X.assign(N, 0.0);
  for (int j = 0; j < N; ++j) {
    if (Status[j] == TVarStatus::AtUpper) X[j] = Upper[j];
  }
  for (int i = 0; i < M; ++i) {
    if (Basis[i] < N) X[Basis[i]] = Beta[i];
  }
}

bool ShapesFit(int M, int N, const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& C,
               const TDoubleArr& Upper) {
  const auto m = static_cast<std::size_t>(M), n = static_cast<std::size_t>(N);
  if (M < 0 || N < 0 || A.size() < m || B.size() < m || C.size() < n || Upper.size() < n) return false;
  return std::all_of(A.begin(), A.begin() + M, [&](const TDoubleArr& row) { return row.size() >= n; });
}

}  // namespace

TLPStatus Simplex(int M, int N, const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& C,
                  const TDoubleArr& Upper, TDoubleArr& X, double& Objective, int& Iterations,
                  const TSimplexOptions& Options) {
  Iterations = 0;
  LastThreads = 1;
  if (!ShapesFit(M, N, A, B, C, Upper)) return TLPStatus::Infeasible;
  TSimplexRun run(M, N, A, B, Upper, Options);
  TLPStatus status = run.RunPhase(1, C);
  if (status == TLPStatus::Optimal && !run.Phase1Feasible()) status = TLPStatus::Infeasible;
  if (status == TLPStatus::Optimal) status = run.RunPhase(2, C);
  Iterations = run.Iterations;
  LastThreads = run.MostThreads();
  if (status != TLPStatus::Optimal) return status;
  run.Result(Upper, X);
  Objective = 0;
  for (int j = 0; j < N; ++j)
    Objective += C[j] * X[j];
  return TLPStatus::Optimal;
}

int LastSimplexThreads() {
  return LastThreads;
}

}  // namespace kv
