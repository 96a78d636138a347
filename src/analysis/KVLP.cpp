// Dense two-phase primal simplex with bounded variables, in value form: the basic
// values are kept directly and moved by each step, bounds are handled by flips.
// Every update keeps one fixed arithmetic form, so the pivot sequence (and the
// iteration count the report prints) is the same on every run and machine.
#include "analysis/KVLP.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>

#include "analysis/KVRowKernels.h"
#include "analysis/KVRowTeam.h"
#include "platform/LargePages.h"
#include "platform/System.h"

namespace kv {

namespace {

constexpr double kPriceTol = 1e-9;         // a reduced cost must pass it for its column to enter
constexpr double kPivotTol = 1e-9;         // |alpha| below this sets no step limit
constexpr double kTieTol = 1e-12;          // ratios this close are equal; lower basic index leaves
constexpr double kDegenerateStep = 1e-10;  // times bscale: shorter steps count as degenerate
constexpr int kDegenerateRun = 60;         // more degenerate steps in a row switch on anti-cycling
constexpr int kIterationLimit = 60000;     // over both phases
constexpr double kFeasibilityTol = 1e-6;   // times bscale: phase-1 residual allowed

constexpr int kNoColumn = -1;
constexpr int kNoRow = -1;
constexpr int kNoPending = -1;

// Up to this share of non-zeros in a pending pivot row the flush walks its gathered
// non-zeros; above it a plain loop over the whole row is faster. Both give the same
// values, since a zero in the pivot row leaves the entry as it was.
constexpr double kSparseRowShare = 0.25;
// Row length of the tableau storage is a multiple of this (one cache line of doubles).
constexpr int kRowPadding = 8;
// Pivots whose row updates wait to be applied together, row by row: one pass over the
// tableau for this many pivots instead of one each. The tableau is then read and
// written once while each row sits in cache; every entry still takes the updates one
// by one in pivot order, so the values are those of pivot-by-pivot updating.
constexpr int kMaxPending = 16;
// Columns a flush takes at a time through all its rows: the pending rows' share of
// them (kMaxPending x this many entries) stays in the core's own cache.
constexpr int kDefaultColumnBlock = 512;
// Rows a flush updates together, each pending row's entry loaded once for all of them,
// and how many such groups share one pass over the column blocks.
constexpr int kGroupRows = 6;
constexpr int kGroupsPerPass = 8;
// A flush of at least kTeamMinWork entry updates (rows x live columns x pending pivots)
// is shared, one thread per kWorkPerThread of them up to the team's size: pieces of
// row groups, every row updated by one thread with the same arithmetic, so the values
// do not depend on the number of threads.
// Chosen with the analysis benchmark BM_FlushTuning on an 8-CPU machine, idle and with
// a busy-looping thread per CPU, in two runs (ratios team / one thread): one thread per
// 5e5 was the best share, or within the noise of it, from the 10 m beam (0.76-0.87
// idle, 0.86-0.89 busy) to the largest grid (0.39-0.40, 0.53-0.57); 1e6 and 2e6 did
// worse. The default beam's flushes reach 2.65e6 and an 8 m beam's 2.87e6; teams from
// 2e6 on gave them 0.98 to 1.09, so teams start at 3e6 and grids of that size run on
// one thread.
constexpr double kDefaultTeamMinWork = 3e6;
constexpr double kDefaultWorkPerThread = 5e5;
// The most threads a team has, caller included: a flush streams the tableau through
// memory, which more cores share, and no more than 8 were measured.
constexpr int kMaxThreads = 8;

// What SetSimplexThreadLimit and SetSimplexFlushTuning set; a solve reads both as it starts.
std::atomic<int> ThreadLimit{0};
std::mutex TuningMutex;
TSimplexFlushTuning SharedTuning{kDefaultTeamMinWork, kDefaultWorkPerThread, kDefaultColumnBlock, 0};
// What LastSimplexThreads reports.
thread_local int LastThreads = 1;

TSimplexFlushTuning CurrentTuning() {
  std::lock_guard<std::mutex> lock(TuningMutex);
  return SharedTuning;
}

enum class TVarStatus : std::uint8_t { AtLower, AtUpper, Basic };

// An entry of A that is not +0.
struct TEntry {
  int Column;
  double Value;
};

// One pass over A, which is mostly zeros: per row the entries that are not +0, and per
// column j whether it is the exact negative of column j - 1 in every row. Two +0
// entries pass that test (0 == -0), so only listed entries need comparing.
void ScanRows(const TDoubleMat& A, int M, int N, std::vector<std::vector<TEntry>>& Entries,
              std::vector<char>& MirrorsPrevious) {
  Entries.assign(M, {});
  MirrorsPrevious.assign(N, 1);
  if (N > 0) MirrorsPrevious[0] = 0;
  for (int i = 0; i < M; ++i) {
    const double* a = A[i].data();
    for (int j = 0; j < N; ++j) {
      if (a[j] == 0 && !std::signbit(a[j])) continue;
      Entries[i].push_back({j, a[j]});
      if (j > 0) MirrorsPrevious[j] &= a[j] == -a[j - 1];
      if (j + 1 < N) MirrorsPrevious[j + 1] &= a[j + 1] == -a[j];
    }
  }
}

class TSimplexRun {
 public:
  TSimplexRun(int M, int N, const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& Upper);
  // Phase 1 (artificial costs) or 2 (the problem's costs) to its end: Optimal when no
  // column prices out, else the status that ended it.
  TLPStatus RunPhase(int Phase, const TDoubleArr& C);
  bool Phase1Feasible() const;
  void Result(const TDoubleArr& Upper, TDoubleArr& X) const;

  int Iterations = 0;
  int MostThreads = 1;  // most threads one flush used

 private:
  double* Row(int i) { return T.data() + static_cast<std::size_t>(i) * Stride; }
  double* PendingRow(int q) { return PendR.data() + static_cast<std::size_t>(q) * Stride; }
  const double* PendingRow(int q) const { return PendR.data() + static_cast<std::size_t>(q) * Stride; }
  // The entering column's entry in row i at pending pivot q: its factor for row i.
  double PendingFactor(int q, int i) const { return PendF[static_cast<std::size_t>(q) * M + i]; }
  void ComputeReducedCosts();
  int Price(bool AntiCycling, double& Sigma) const;
  // The column of variable e as it stands, pending updates included, into Col().
  void LoadColumn(int e);
  // Step along the loaded column in direction Sigma and the row that limits it
  // (kNoRow: the column's own bound limits it, a bound flip).
  double RatioTest(int e, double Sigma, int& LeaveRow, TVarStatus& LeaveStatus) const;
  void Pivot(int r, int e);
  // Row i with the pending updates, over the live slots, into Target (which may be
  // Stored, the row as stored).
  void ApplyPending(int i, const double* Stored, double* Target) const;
  // The pending pivots with a non-zero factor in one of the kGroupRows rows from i.
  // Whole is false for a group that runs past the last row or holds a pending pivot
  // row: such a group goes row by row and gathers no terms.
  struct TGroupTerms {
    bool Whole = false;
    int Count = 0;
    int Pivot[kMaxPending];
    double Factor[kGroupRows][kMaxPending];
  };
  void GatherGroupTerms(int i, TGroupTerms& Terms) const;
  // Applies them to those rows, none of them a pending pivot row, over the slots
  // [First, Last); the sparse pending rows by their gathered non-zeros.
  void ApplyGroupTerms(int i, const TGroupTerms& Terms, int First, int Last);
  // Pending pivot q's divided row, with the entry of the variable that entered there:
  // as the replacement of its pivot row, where that variable's column is a unit vector.
  void CopyReplacementRow(int q, double* Target) const;
  void Flush();
  // Threads for a flush of Work entry updates, the calling one included.
  int FlushThreads(double Work);
  void SetStatus(int Var, TVarStatus NewStatus);
  // Exchanges what slots a and b hold: RemapSlots the bookkeeping only, SwapSlots the
  // stored entries too.
  void RemapSlots(int a, int b);
  void SwapSlots(int a, int b);
  // Slot k becomes the unit vector with Value in row r; no pending pivot touches it.
  // The pivot that makes a column basic computes exactly this (p / p in row r,
  // f - f * 1 elsewhere), so it can be written at once.
  void WriteUnitColumn(int k, int r, double Value);
  // Before the pivot in row r: the entering variable takes the leaving one's frozen
  // slot and the leaving variable the entering one's live slot (the same slot for a
  // variable and its mirror), with the columns they will have: both unit vectors.
  void TradeSlots(int Entering, int Leaving, int r);
  // Moves Var's slot out of the live range, keeping its entries.
  void MoveOut(int Var);
  // Var has become basic in row r: its column is the unit vector of row r from now on.
  void Freeze(int Var, int r);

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
  std::vector<double, TLargePageAllocator<double>> T;  // the tableau, M rows of Stride entries
  TDoubleArr Beta;
  std::vector<int> Basis;
  TDoubleArr U, Cost, D;
  std::vector<TVarStatus> Status;
  // Per variable -1 at its lower bound, +1 at its upper bound, 0 when it cannot enter
  // (basic, or artificial in phase 2): the reduced cost times it is the pricing score
  // of a candidate, the negative of its direction.
  TDoubleArr PriceSign;
  double BScale = 1;
  // The entering column and the divided pivot row of the coming pivot are built in
  // place, as pending pivot PendCount.
  double* Col() { return PendF.data() + static_cast<std::size_t>(PendCount) * M; }
  const double* Col() const { return PendF.data() + static_cast<std::size_t>(PendCount) * M; }
  // Pending pivots q < PendCount: pivot row PendRow[q], the variable that entered
  // there (PendEntered[q]), the divided pivot row (PendingRow(q), 0 in every slot that
  // pivot left alone) and the entering column at that pivot (PendF[q * M + i]).
  // A variable that enters and leaves again before a flush has its unit column written
  // in storage as it leaves, so every pending row holds 0 in its slot: right for the
  // rows they update, while its own pivot row takes the unit entry when it is copied
  // (CopyReplacementRow).
  int PendCount = 0;
  std::vector<int> PendRow, PendEntered;
  TDoubleArr PendR, PendF;
  std::vector<int> LastPending;  // per row, the last pending pivot in it, or kNoPending
  // Per pending pivot whether its row is sparse, and at a flush its non-zero slots.
  std::vector<char> PendSparse;
  std::vector<std::vector<int>> SparseIndex;
  const TSimplexFlushTuning Tuning = CurrentTuning();
  const int ThreadCap = ThreadLimit.load(std::memory_order_relaxed);
  int TeamThreads = 0;             // threads a flush may use; counted at the first large flush
  std::unique_ptr<TRowTeam> Team;  // made at the first flush large enough to share
};

TSimplexRun::TSimplexRun(int m, int n, const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& Upper)
    : M(m), N(n) {
  Slot.resize(N + M);
  Sign.assign(N + M, 1.0);
  std::vector<std::vector<TEntry>> entries;
  std::vector<char> mirrors;
  ScanRows(A, M, N, entries, mirrors);
  for (int j = 0; j < N; ++j) {
    if (j > 0 && Sign[j - 1] > 0 && mirrors[j]) {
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
  PendRow.resize(kMaxPending);
  PendEntered.resize(kMaxPending);
  PendSparse.resize(kMaxPending);
  SparseIndex.resize(kMaxPending);
  PendR.assign(kMaxPending * Stride, 0.0);
  PendF.assign(static_cast<std::size_t>(kMaxPending) * M, 0.0);
  LastPending.assign(M, kNoPending);
  Beta.resize(M);
  Basis.resize(M);
  U.resize(N + M);
  Cost.assign(N + M, 0.0);
  D.assign(N + M, 0.0);
  Status.resize(N + M);
  for (int i = 0; i < M; ++i) {
    const double s = B[i] < 0 ? -1.0 : 1.0;
    double* row = Row(i);
    // The row times s: its +0 entries become s * +0, -0 in a negated row.
    if (s < 0) std::fill(row, row + Live, s * 0.0);
    for (const TEntry& entry : entries[i]) {
      if (Sign[entry.Column] > 0) row[Slot[entry.Column]] = s * entry.Value;
    }
    row[Slot[N + i]] = 1;
    Beta[i] = s * B[i];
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

void TSimplexRun::RemapSlots(int a, int b) {
  std::swap(Owner[a], Owner[b]);
  std::swap(Mirror[a], Mirror[b]);
  for (int s : {a, b}) {
    Slot[Owner[s]] = s;
    if (Mirror[s] != kNoColumn) Slot[Mirror[s]] = s;
  }
}

void TSimplexRun::SwapSlots(int a, int b) {
  if (a == b) return;
  for (int i = 0; i < M; ++i)
    std::swap(Row(i)[a], Row(i)[b]);
  for (int q = 0; q < PendCount; ++q)
    std::swap(PendingRow(q)[a], PendingRow(q)[b]);
  RemapSlots(a, b);
}

void TSimplexRun::WriteUnitColumn(int k, int r, double Value) {
  for (int i = 0; i < M; ++i)
    Row(i)[k] = 0;
  Row(r)[k] = Value;
  for (int q = 0; q < PendCount; ++q)
    PendingRow(q)[k] = 0;
}

void TSimplexRun::TradeSlots(int Entering, int Leaving, int r) {
  const int a = Slot[Entering], b = Slot[Leaving];
  if (a != b) {
    RemapSlots(a, b);
    WriteUnitColumn(a, r, Sign[Leaving]);
  }
  // Slot b held the leaving unit vector of row r; the pivot makes the entering column
  // the same vector (p / p in row r, f - f * 1 elsewhere), with the entering sign.
  Row(r)[Slot[Entering]] = Sign[Entering];
}

void TSimplexRun::MoveOut(int Var) {
  if (Slot[Var] < Live) SwapSlots(Slot[Var], --Live);
}

void TSimplexRun::Freeze(int Var, int r) {
  MoveOut(Var);
  WriteUnitColumn(Slot[Var], r, Sign[Var]);
}

void TSimplexRun::ApplyPending(int i, const double* Stored, double* Target) const {
  int first = 0;
  if (LastPending[i] != kNoPending) {
    // A pivot in this row replaced it by the divided pivot row; later pivots update that.
    const int q = LastPending[i];
    CopyReplacementRow(q, Target);
    Stored = Target;
    first = q + 1;
  }
  const double* sources[kMaxPending];
  double factors[kMaxPending];
  int terms = 0;
  for (int q = first; q < PendCount; ++q) {
    const double f = PendingFactor(q, i);
    if (f == 0) continue;
    sources[terms] = PendingRow(q);
    factors[terms++] = f;
  }
  if (terms > 0 || Stored != Target) SubtractScaledTermsFrom(Target, Stored, sources, factors, terms, Live);
}

void TSimplexRun::CopyReplacementRow(int q, double* Target) const {
  std::copy_n(PendingRow(q), Live, Target);
  const int v = PendEntered[q];
  if (Slot[v] < Live) Target[Slot[v]] = Sign[v];
}

void TSimplexRun::GatherGroupTerms(int i, TGroupTerms& Terms) const {
  Terms.Count = 0;
  Terms.Whole = i + kGroupRows <= M;
  for (int t = 0; Terms.Whole && t < kGroupRows; ++t)
    Terms.Whole = LastPending[i + t] == kNoPending;
  if (!Terms.Whole) return;
  for (int q = 0; q < PendCount; ++q) {
    bool any = false;
    for (int t = 0; t < kGroupRows; ++t) {
      Terms.Factor[t][Terms.Count] = PendingFactor(q, i + t);
      any = any || Terms.Factor[t][Terms.Count] != 0;
    }
    if (any) Terms.Pivot[Terms.Count++] = q;
  }
}

void TSimplexRun::ApplyGroupTerms(int i, const TGroupTerms& Terms, int First, int Last) {
  double* targets[kGroupRows];
  for (int t = 0; t < kGroupRows; ++t)
    targets[t] = Row(i + t) + First;
  const double* sources[kMaxPending];
  for (int m = 0; m < Terms.Count; ++m)
    sources[m] = PendingRow(Terms.Pivot[m]) + First;
  // Runs of dense terms go through the kernel; a sparse term between them is walked
  // by its non-zeros, so every entry still takes the terms in pivot order.
  int runStart = 0;
  for (int m = 0; m <= Terms.Count; ++m) {
    if (m < Terms.Count && !PendSparse[Terms.Pivot[m]]) continue;
    if (m > runStart) {
      const double* runFactors[kGroupRows];
      for (int t = 0; t < kGroupRows; ++t)
        runFactors[t] = Terms.Factor[t] + runStart;
      SubtractScaledTermsSixRows(targets, sources + runStart, runFactors, m - runStart, Last - First);
    }
    runStart = m + 1;
    if (m == Terms.Count) break;
    const std::vector<int>& index = SparseIndex[Terms.Pivot[m]];
    const auto from = std::lower_bound(index.begin(), index.end(), First);
    const auto to = std::lower_bound(from, index.end(), Last);
    for (int t = 0; t < kGroupRows; ++t) {
      const double f = Terms.Factor[t][m];
      if (f == 0) continue;
      for (auto k = from; k != to; ++k)
        targets[t][*k - First] -= f * sources[m][*k - First];
    }
  }
}

void TSimplexRun::Flush() {
  if (PendCount == 0) return;
  for (int q = 0; q < PendCount; ++q) {
    if (!PendSparse[q]) continue;
    const double* row = PendingRow(q);
    std::vector<int>& index = SparseIndex[q];
    index.clear();
    for (int k = 0; k < Live; ++k) {
      if (row[k] != 0) index.push_back(k);
    }
  }
  // Rows go in groups (kGroupRows j onwards) whatever the number of threads, so that
  // the same entries are computed the same way on every machine.
  const int groups = (M + kGroupRows - 1) / kGroupRows;
  auto apply = [this](int lo, int hi) {
    TGroupTerms terms[kGroupsPerPass];
    for (int pass = lo; pass < hi; pass += kGroupsPerPass) {
      const int end = std::min(hi, pass + kGroupsPerPass);
      for (int g = pass; g < end; ++g)
        GatherGroupTerms(g * kGroupRows, terms[g - pass]);
      // Block by block of columns, so that the pending rows' part stays in cache.
      for (int first = 0; first < Live; first += Tuning.ColumnBlock) {
        const int last = std::min(Live, first + Tuning.ColumnBlock);
        for (int g = pass; g < end; ++g) {
          if (terms[g - pass].Whole) ApplyGroupTerms(g * kGroupRows, terms[g - pass], first, last);
        }
      }
      for (int g = pass; g < end; ++g) {
        if (terms[g - pass].Whole) continue;
        for (int row = g * kGroupRows; row < std::min((g + 1) * kGroupRows, M); ++row)
          ApplyPending(row, Row(row), Row(row));
      }
    }
  };
  const int threads = FlushThreads(static_cast<double>(M) * Live * PendCount);
  if (threads > 1) {
    if (!Team) Team = std::make_unique<TRowTeam>(TeamThreads - 1);
    Team->Run(groups, threads, apply);
    MostThreads = std::max(MostThreads, std::min(threads, Team->HelperCount() + 1));
  } else {
    apply(0, groups);
  }
  for (int q = 0; q < PendCount; ++q)
    LastPending[PendRow[q]] = kNoPending;
  PendCount = 0;
}

int TSimplexRun::FlushThreads(double Work) {
  const double wanted = std::floor(Work / Tuning.WorkPerThread);
  if (!(Work >= Tuning.TeamMinWork) || !(wanted >= 2)) return 1;
  if (TeamThreads == 0) {
    TeamThreads = Tuning.Threads > 0 ? Tuning.Threads : std::min(UsableCpuCount(), kMaxThreads);
    if (ThreadCap > 0) TeamThreads = std::min(TeamThreads, ThreadCap);
  }
  return static_cast<int>(std::min<double>(wanted, TeamThreads));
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

void TSimplexRun::LoadColumn(int e) {
  const int k = Slot[e];
  double* col = Col();
  // The rows lie a whole stride apart: fetch ahead so the reads overlap.
  constexpr int kAhead = 8;
  for (int i = 0; i < M; ++i) {
    if (i + kAhead < M) __builtin_prefetch(Row(i + kAhead) + k);
    col[i] = Row(i)[k];
  }
  // A frozen column (the mirror of a basic variable) is stored as it stands.
  if (k < Live) {
    // Every row takes the pending updates in pivot order; a zero factor or a zero in
    // the pivot row leaves it as it was.
    const double* factors[kMaxPending];
    double entries[kMaxPending];
    int terms = 0;
    for (int q = 0; q < PendCount; ++q) {
      const double s = PendingRow(q)[k];
      if (s == 0) continue;
      factors[terms] = PendF.data() + static_cast<std::size_t>(q) * M;
      entries[terms++] = s;
    }
    // f * s is s * f: the product does not depend on the order of its factors.
    if (terms > 0) SubtractScaledTerms(col, factors, entries, terms, M);
    // A pending pivot row starts again from its divided row at its last pivot.
    for (int q = 0; q < PendCount; ++q) {
      const int i = PendRow[q];
      if (LastPending[i] != q) continue;
      const int v = PendEntered[q];
      double value = Slot[v] == k ? Sign[v] : PendingRow(q)[k];
      for (int later = q + 1; later < PendCount; ++later)
        value -= PendingFactor(later, i) * PendingRow(later)[k];
      col[i] = value;
    }
  }
  if (Sign[e] < 0) {
    for (int i = 0; i < M; ++i)
      col[i] = -col[i];
  }
}

double TSimplexRun::RatioTest(int e, double Sigma, int& LeaveRow, TVarStatus& LeaveStatus) const {
  double theta = U[e];
  LeaveRow = kNoRow;
  const double* col = Col();
  for (int i = 0; i < M; ++i) {
    const double alpha = Sigma * col[i];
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
  const int leaving = Basis[r];
  // The leaving column stops being a unit vector, the entering one becomes one, so
  // they trade slots; a dead leaving column (artificial in phase 2) stays frozen.
  const bool trade = Phase == 1 || leaving < N;
  if (trade) TradeSlots(e, leaving, r);
  double* prow = PendingRow(PendCount);
  ApplyPending(r, Row(r), prow);
  DivideNonZeros(prow, Col()[r], Live);
  const double de = D[e];
  auto update = [&](int k, double v) {
    D[Owner[k]] -= de * v;
    if (Mirror[k] != kNoColumn) D[Mirror[k]] -= de * -v;
  };
  int count = 0;
  for (int k = 0; k < Live; ++k) {
    if (prow[k] == 0) continue;
    ++count;
    if (de != 0) update(k, prow[k]);
  }
  // The entering column's own entry in the divided pivot row, p / p.
  if (de != 0 && trade) update(Slot[e], Sign[e]);

  const int q = PendCount++;
  PendRow[q] = r;
  PendEntered[q] = e;
  PendSparse[q] = count <= kSparseRowShare * Live;
  LastPending[r] = q;
  if (PendCount == kMaxPending) Flush();
  if (!trade) Freeze(e, r);
}

TLPStatus TSimplexRun::RunPhase(int phase, const TDoubleArr& C) {
  Flush();
  Phase = phase;
  for (int j = 0; j < N; ++j)
    Cost[j] = Phase == 1 ? 0 : C[j];
  for (int j = N; j < N + M; ++j) {
    Cost[j] = Phase == 1 ? 1 : 0;
    if (Phase == 2) U[j] = 0;  // no artificial may grow again
  }
  if (Phase == 2) {
    for (int j = N; j < N + M; ++j) {
      MoveOut(j);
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

    LoadColumn(e);
    int r;
    TVarStatus leaveStatus = TVarStatus::AtLower;
    double theta = RatioTest(e, sigma, r, leaveStatus);
    if (theta < 0) theta = 0;
    if (theta >= kLPInfinity) return TLPStatus::Unbounded;
    degenerate = theta < kDegenerateStep * BScale ? degenerate + 1 : 0;
    const double* col = Col();
    for (int i = 0; i < M; ++i)
      Beta[i] -= sigma * theta * col[i];

    if (r == kNoRow) {  // bound flip
      SetStatus(e, Status[e] == TVarStatus::AtLower ? TVarStatus::AtUpper : TVarStatus::AtLower);
      continue;
    }
    const double entering = Status[e] == TVarStatus::AtLower ? sigma * theta : U[e] + sigma * theta;
    SetStatus(Basis[r], leaveStatus);
    Pivot(r, e);
    Basis[r] = e;
    SetStatus(e, TVarStatus::Basic);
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

TLPStatus Simplex(int M, int N, const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& C,
                  const TDoubleArr& Upper, TDoubleArr& X, double& Objective, int& Iterations) {
  Iterations = 0;
  LastThreads = 1;
  if (!ShapesFit(M, N, A, B, C, Upper)) return TLPStatus::Infeasible;
  TSimplexRun run(M, N, A, B, Upper);
  TLPStatus status = run.RunPhase(1, C);
  if (status == TLPStatus::Optimal && !run.Phase1Feasible()) status = TLPStatus::Infeasible;
  if (status == TLPStatus::Optimal) status = run.RunPhase(2, C);
  Iterations = run.Iterations;
  LastThreads = run.MostThreads;
  if (status != TLPStatus::Optimal) return status;
  run.Result(Upper, X);
  Objective = 0;
  for (int j = 0; j < N; ++j)
    Objective += C[j] * X[j];
  return TLPStatus::Optimal;
}

void SetSimplexThreadLimit(int MaxThreads) {
  ThreadLimit.store(std::max(0, MaxThreads), std::memory_order_relaxed);
}

TSimplexFlushTuning DefaultSimplexFlushTuning() {
  return {kDefaultTeamMinWork, kDefaultWorkPerThread, kDefaultColumnBlock, 0};
}

void SetSimplexFlushTuning(const TSimplexFlushTuning& Tuning) {
  std::lock_guard<std::mutex> lock(TuningMutex);
  SharedTuning = {Tuning.TeamMinWork, Tuning.WorkPerThread, std::max(1, Tuning.ColumnBlock),
                  std::max(0, Tuning.Threads)};
}

int LastSimplexThreads() {
  return LastThreads;
}

}  // namespace kv
