// Dense two-phase primal simplex with bounded variables, in value form: the basic
// values are kept directly and moved by each step, bounds are handled by flips.
// Every update keeps one fixed arithmetic form, so the pivot sequence (and the
// iteration count the report prints) is the same on every run and machine.
#include "analysis/KVLP.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kv {

namespace {

constexpr double kPriceTol = 1e-9;         // a reduced cost must pass it for its column to enter
constexpr double kPivotTol = 1e-9;         // |alpha| below this sets no step limit
constexpr double kTieTol = 1e-12;          // ratios this close are equal; lower basic index leaves
constexpr double kDegenerateStep = 1e-10;  // times bscale: shorter steps count as degenerate
constexpr int kDegenerateRun = 60;         // more degenerate steps in a row switch on anti-cycling
constexpr int kIterationLimit = 60000;     // over both phases
constexpr double kFeasibilityTol = 1e-6;   // times bscale: phase-1 residual allowed
constexpr double kNoBound = 1e30;          // upper bound of an artificial variable in phase 1

constexpr int kNoColumn = -1;
constexpr int kNoRow = -1;
constexpr int kPhaseOptimal = -1;  // RunPhase result when the phase ends at its optimum

// Up to this share of non-zeros in the pivot row an update walks the gathered
// non-zeros; above it a plain loop over the whole row is faster. Both give the same
// values, since a zero in the pivot row leaves the entry as it was.
constexpr double kSparseRowShare = 0.25;
// Row length of the tableau storage is a multiple of this (one cache line of doubles).
constexpr int kRowPadding = 8;

enum class TVarStatus : std::uint8_t { AtLower, AtUpper, Basic };

// Four doubles, one AVX register or two SSE2 ones; arithmetic on it is element by
// element, exactly as on scalars.
using TVec4 = double __attribute__((vector_size(32)));

// Target[k] -= Factor * Source[k]: the elimination step, one multiply and one
// subtract per entry, in whatever vector width the processor offers.
__attribute__((target_clones("avx2", "default"))) void SubtractScaled(double* __restrict Target,
                                                                      const double* __restrict Source,
                                                                      double Factor, int Count) {
  const TVec4 factor = {Factor, Factor, Factor, Factor};
  int k = 0;
  for (; k + 4 <= Count; k += 4) {
    TVec4 t, s;
    std::memcpy(&t, Target + k, sizeof t);
    std::memcpy(&s, Source + k, sizeof s);
    t -= factor * s;
    std::memcpy(Target + k, &t, sizeof t);
  }
  for (; k < Count; ++k)
    Target[k] -= Factor * Source[k];
}

// True when column j of A is the exact negative of column j - 1 in every row.
bool MirrorsPrevious(const TDoubleMat& A, int M, int j) {
  for (int i = 0; i < M; ++i) {
    if (A[i][j] != -A[i][j - 1]) return false;
  }
  return true;
}

class TSimplexRun {
 public:
  TSimplexRun(int M, int N, const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& Upper);
  // Phase 1 (artificial costs) or 2 (the problem's costs) to its end: kPhaseOptimal
  // when no column prices out, else the final status.
  int RunPhase(int Phase, const TDoubleArr& C);
  bool Phase1Feasible() const;
  void Result(const TDoubleArr& Upper, TDoubleArr& X) const;

  int Iterations = 0;

 private:
  double* Row(int i) { return T.data() + static_cast<std::size_t>(i) * Stride; }
  const double* Row(int i) const { return T.data() + static_cast<std::size_t>(i) * Stride; }
  // Tableau entry of row i in the column of variable j.
  double Entry(int i, int j) const { return Sign[j] * Row(i)[Slot[j]]; }
  void ComputeReducedCosts();
  int Price(bool AntiCycling, double& Sigma) const;
  // Step along column e in direction Sigma and the row that limits it (kNoRow: the
  // column's own bound limits it, a bound flip).
  double RatioTest(int e, double Sigma, int& LeaveRow, TVarStatus& LeaveStatus) const;
  void Pivot(int r, int e);
  void SwapSlots(int a, int b);
  void Thaw(int Var);
  void Freeze(int Var);

  int M, N;
  int Phase = 1;
  // Storage of the tableau columns. A column that is the exact negative of the one
  // before it (a variable and its mirror image, as a member's tension and
  // compression) shares its slot: every update keeps such a pair exact negatives of
  // each other, bit for bit (rounding is symmetric in sign), so the mirror's entries
  // are the stored ones with the sign flipped.
  // Slots [0, Live) hold the columns an update can change. The others are frozen:
  // the column of a basic variable is a unit vector that no pivot changes until the
  // variable leaves, and in phase 2 the artificial columns can neither enter nor be
  // read again. Skipping them skips only entries the update leaves as they are.
  std::vector<int> Slot;     // slot of each variable
  std::vector<double> Sign;  // -1 for a mirror, else +1
  std::vector<int> Owner;    // the variable whose column each slot stores
  std::vector<int> Mirror;   // its mirror, or kNoColumn
  int Live = 0;
  std::size_t Stride = 0;
  TDoubleArr T;  // the tableau, M rows of Stride entries
  TDoubleArr Beta;
  std::vector<int> Basis;
  TDoubleArr U, Cost, D;
  std::vector<TVarStatus> Status;
  double BScale = 1;
  std::vector<int> NzIndex;  // non-zero slots of the current pivot row
  TDoubleArr NzValue;
};

TSimplexRun::TSimplexRun(int m, int n, const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& Upper)
    : M(m), N(n) {
  Slot.resize(N + M);
  Sign.assign(N + M, 1.0);
  for (int j = 0; j < N; ++j) {
    if (j > 0 && Sign[j - 1] > 0 && MirrorsPrevious(A, M, j)) {
      Slot[j] = Slot[j - 1];
      Sign[j] = -1;
      Mirror.back() = j;
    } else {
      Slot[j] = static_cast<int>(Owner.size());
      Owner.push_back(j);
      Mirror.push_back(kNoColumn);
    }
  }
  Live = static_cast<int>(Owner.size());  // the artificial slots start frozen: all are basic
  for (int i = 0; i < M; ++i) {
    Slot[N + i] = static_cast<int>(Owner.size());
    Owner.push_back(N + i);
    Mirror.push_back(kNoColumn);
  }
  const int slots = static_cast<int>(Owner.size());
  Stride = static_cast<std::size_t>((slots + kRowPadding - 1) / kRowPadding * kRowPadding);

  T.assign(static_cast<std::size_t>(M) * Stride, 0.0);
  Beta.resize(M);
  Basis.resize(M);
  U.resize(N + M);
  Cost.assign(N + M, 0.0);
  D.assign(N + M, 0.0);
  Status.resize(N + M);
  for (int i = 0; i < M; ++i) {
    const double s = B[i] < 0 ? -1.0 : 1.0;
    double* row = Row(i);
    for (int j = 0; j < N; ++j) {
      if (Sign[j] > 0) row[Slot[j]] = s * A[i][j];
    }
    row[Slot[N + i]] = 1;
    Beta[i] = s * B[i];
    Basis[i] = N + i;
    BScale = std::max(BScale, std::abs(B[i]));
  }
  for (int j = 0; j < N; ++j) {
    U[j] = Upper[j];
    Status[j] = TVarStatus::AtLower;
  }
  for (int j = N; j < N + M; ++j) {
    U[j] = kNoBound;
    Status[j] = TVarStatus::Basic;
  }
}

void TSimplexRun::SwapSlots(int a, int b) {
  if (a == b) return;
  for (int i = 0; i < M; ++i)
    std::swap(Row(i)[a], Row(i)[b]);
  std::swap(Owner[a], Owner[b]);
  std::swap(Mirror[a], Mirror[b]);
  for (int s : {a, b}) {
    Slot[Owner[s]] = s;
    if (Mirror[s] != kNoColumn) Slot[Mirror[s]] = s;
  }
}

void TSimplexRun::Thaw(int Var) {
  if (Slot[Var] >= Live) SwapSlots(Slot[Var], Live++);
}

void TSimplexRun::Freeze(int Var) {
  if (Slot[Var] < Live) SwapSlots(Slot[Var], --Live);
}

void TSimplexRun::ComputeReducedCosts() {
  // First the sum over the rows in ascending order, then d = c - sum.
  const int slots = static_cast<int>(Owner.size());
  TDoubleArr sum(slots, 0.0);
  for (int i = 0; i < M; ++i) {
    const double cb = Cost[Basis[i]];
    if (cb == 0) continue;
    const double* row = Row(i);
    for (int k = 0; k < slots; ++k)
      sum[k] += cb * row[k];
  }
  for (int j = 0; j < N + M; ++j)
    D[j] = Cost[j] - Sign[j] * sum[Slot[j]];
}

int TSimplexRun::Price(bool AntiCycling, double& Sigma) const {
  int best = kNoColumn;
  double bestScore = 0;
  const int last = Phase == 1 ? N + M : N;
  for (int j = 0; j < last; ++j) {
    double score, sigma;
    if (Status[j] == TVarStatus::AtLower && D[j] < -kPriceTol) {
      score = -D[j];
      sigma = 1;
    } else if (Status[j] == TVarStatus::AtUpper && D[j] > kPriceTol) {
      score = D[j];
      sigma = -1;
    } else {
      continue;
    }
    if (best == kNoColumn || score > bestScore) {
      best = j;
      bestScore = score;
      Sigma = sigma;
      if (AntiCycling) break;  // first eligible column
    }
  }
  return best;
}

double TSimplexRun::RatioTest(int e, double Sigma, int& LeaveRow, TVarStatus& LeaveStatus) const {
  double theta = U[e];
  LeaveRow = kNoRow;
  for (int i = 0; i < M; ++i) {
    const double alpha = Sigma * Entry(i, e);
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

void TSimplexRun::Pivot(int r, int e) {
  // The leaving column stops being a unit vector (unless it is dead: artificial in phase 2).
  const int leaving = Basis[r];
  if (Phase == 1 || leaving < N) Thaw(leaving);
  double* prow = Row(r);
  const double p = Entry(r, e);
  NzIndex.clear();
  NzValue.clear();
  for (int k = 0; k < Live; ++k) {
    if (prow[k] == 0) continue;
    prow[k] /= p;
    NzIndex.push_back(k);
    NzValue.push_back(prow[k]);
  }
  const int count = static_cast<int>(NzIndex.size());
  const bool dense = count > kSparseRowShare * Live;
  for (int i = 0; i < M; ++i) {
    if (i == r) continue;
    double* row = Row(i);
    const double f = Entry(i, e);
    if (f == 0) continue;
    if (dense) {
      SubtractScaled(row, prow, f, Live);
    } else {
      for (int k = 0; k < count; ++k)
        row[NzIndex[k]] -= f * NzValue[k];
    }
  }
  const double de = D[e];
  if (de != 0) {
    for (int n = 0; n < count; ++n) {
      const int k = NzIndex[n];
      const double v = NzValue[n];
      D[Owner[k]] -= de * v;
      if (Mirror[k] != kNoColumn) D[Mirror[k]] -= de * -v;
    }
  }
  Freeze(e);
}

int TSimplexRun::RunPhase(int phase, const TDoubleArr& C) {
  Phase = phase;
  for (int j = 0; j < N; ++j)
    Cost[j] = Phase == 1 ? 0 : C[j];
  for (int j = N; j < N + M; ++j) {
    Cost[j] = Phase == 1 ? 1 : 0;
    if (Phase == 2) U[j] = 0;  // no artificial may grow again
  }
  if (Phase == 2) {
    for (int j = N; j < N + M; ++j)
      Freeze(j);
  }
  ComputeReducedCosts();
  int degenerate = 0;
  for (;;) {
    if (++Iterations > kIterationLimit) return kLPIterationLimit;
    const bool antiCycling = degenerate > kDegenerateRun;

    double sigma = 1;
    const int e = Price(antiCycling, sigma);
    if (e == kNoColumn) return kPhaseOptimal;

    int r;
    TVarStatus leaveStatus = TVarStatus::AtLower;
    double theta = RatioTest(e, sigma, r, leaveStatus);
    if (theta < 0) theta = 0;
    if (theta >= kLPInfinity) return kLPUnbounded;
    degenerate = theta < kDegenerateStep * BScale ? degenerate + 1 : 0;
    for (int i = 0; i < M; ++i)
      Beta[i] -= sigma * theta * Entry(i, e);

    if (r == kNoRow) {  // bound flip
      Status[e] = Status[e] == TVarStatus::AtLower ? TVarStatus::AtUpper : TVarStatus::AtLower;
      continue;
    }
    const double entering = Status[e] == TVarStatus::AtLower ? sigma * theta : U[e] + sigma * theta;
    Status[Basis[r]] = leaveStatus;
    Pivot(r, e);
    Basis[r] = e;
    Status[e] = TVarStatus::Basic;
    Beta[r] = entering;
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

int Simplex(int M, int N, const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& C,
            const TDoubleArr& Upper, TDoubleArr& X, double& Objective, int& Iterations) {
  Iterations = 0;
  if (!ShapesFit(M, N, A, B, C, Upper)) return kLPInfeasible;
  TSimplexRun run(M, N, A, B, Upper);
  int status = run.RunPhase(1, C);
  if (status == kPhaseOptimal && !run.Phase1Feasible()) status = kLPInfeasible;
  if (status == kPhaseOptimal) status = run.RunPhase(2, C);
  Iterations = run.Iterations;
  if (status != kPhaseOptimal) return status;
  run.Result(Upper, X);
  Objective = 0;
  for (int j = 0; j < N; ++j)
    Objective += C[j] * X[j];
  return kLPOptimal;
}

}  // namespace kv
