// The simplex's tableau storage: mirror slots, the queue of pending pivots and its
// flushes in row groups and column blocks, shared out to a thread team when large.
#include "analysis/KVTableau.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "analysis/KVRowKernels.h"
#include "analysis/KVRowTeam.h"
#include "platform/System.h"

namespace kv {

namespace {

constexpr int kNoMirror = -1;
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
// A tableau whose full flush (rows x live columns at the start x kMaxPending) reaches
// kTeamMinWork entry updates shares each of its flushes, one thread per kWorkPerThread
// of them up to the team's size: pieces of row groups, every row updated by one thread
// with the same arithmetic, so the values do not depend on the number of threads.
// Chosen with the analysis benchmark BM_FlushTuning on an 8-CPU machine, idle and with
// a busy-looping thread per CPU (ratios team / one thread): one thread per 5e5 was the
// best share, or within the noise of it, from the 10 m beam (0.76-0.88 idle, 0.86-0.89
// busy) to the largest grid (0.39-0.40, 0.53-0.57); 1e6 and 2e6 did worse. The default
// beam's flushes reach 2.65e6 and an 8 m beam's 2.87e6, and teams gave them 1.00 to
// 1.09: they run on one thread. Grids from 3e6 on (the default beam with three columns,
// 3.05e6) gain from a team for every flush (0.88 idle), while a team for only the few
// flushes past a limit did not repay making it (1.03 to 1.08). Busy, a team costs these
// grids 1.20 to 1.24; a run that shares the CPUs with others (projects or combinations
// side by side) holds its solves to one thread anyway.
constexpr double kDefaultTeamMinWork = 3e6;
constexpr double kDefaultWorkPerThread = 5e5;
// The most threads a team has, caller included: a flush streams the tableau through
// memory, which more cores share, and no more than 8 were measured.
constexpr int kMaxThreads = 8;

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

}  // namespace

// The pending pivots with a non-zero factor in one of the kGroupRows rows from a row.
// Whole is false for a group that runs past the last row or holds a pending pivot
// row: such a group goes row by row and gathers no terms.
struct TTableau::TGroupTerms {
  bool Whole = false;
  int Count = 0;
  int Pivot[kMaxPending];
  double Factor[kGroupRows][kMaxPending];
};

TTableau::TTableau(int m, int n, const TDoubleMat& A, const TDoubleArr& RowSign,
                   const TSimplexFlushTuning& Tuning, int MaxThreads)
    : M(m),
      N(n),
      Tuning{Tuning.TeamMinWork, Tuning.WorkPerThread, std::max(1, Tuning.ColumnBlock),
             std::max(0, Tuning.Threads)},
      ThreadCap(MaxThreads) {
  Slot.resize(N + M);
  Sign.assign(N + M, 1.0);
  Retired.assign(N + M, 0);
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
      Mirror.push_back(kNoMirror);
    }
  }
  Live = static_cast<int>(Owner.size());  // the artificial slots start frozen: all are basic
  SharesFlushes = static_cast<double>(M) * Live * kMaxPending >= Tuning.TeamMinWork;
  for (int i = 0; i < M; ++i) {
    Slot[N + i] = static_cast<int>(Owner.size());
    Owner.push_back(N + i);
    Mirror.push_back(kNoMirror);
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
  for (int i = 0; i < M; ++i) {
    const double s = RowSign[i];
    double* row = Row(i);
    // The row times s: its +0 entries become s * +0, -0 in a negated row.
    if (s < 0) std::fill(row, row + Live, s * 0.0);
    for (const TEntry& entry : entries[i]) {
      if (Sign[entry.Column] > 0) row[Slot[entry.Column]] = s * entry.Value;
    }
    row[Slot[N + i]] = 1;
  }
}

TTableau::~TTableau() = default;

void TTableau::WeightedRowSum(const TDoubleArr& Weight, TDoubleArr& Sum) {
  Flush();
  const int slots = static_cast<int>(Owner.size());
  TDoubleArr sum(slots, 0.0);
  for (int i = 0; i < M; ++i) {
    const double w = Weight[i];
    if (w == 0) continue;
    const double* row = Row(i);
    for (int k = 0; k < slots; ++k)
      sum[k] += w * row[k];
  }
  Sum.resize(N + M);
  for (int j = 0; j < N + M; ++j)
    Sum[j] = Sign[j] * sum[Slot[j]];
}

const double* TTableau::EnteringColumn(int e) {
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
  return col;
}

void TTableau::Pivot(int r, int Entering, int Leaving, TDoubleArr& ObjectiveRow) {
  // The leaving column stops being a unit vector, the entering one becomes one, so
  // they trade slots; a retired leaving column stays frozen.
  const bool trade = !Retired[Leaving];
  if (trade) TradeSlots(Entering, Leaving, r);
  double* prow = PendingRow(PendCount);
  ApplyPending(r, Row(r), prow);
  DivideNonZeros(prow, Col()[r], Live);
  const double factor = ObjectiveRow[Entering];
  auto update = [&](int k, double v) {
    ObjectiveRow[Owner[k]] -= factor * v;
    if (Mirror[k] != kNoMirror) ObjectiveRow[Mirror[k]] -= factor * -v;
  };
  int count = 0;
  for (int k = 0; k < Live; ++k) {
    if (prow[k] == 0) continue;
    ++count;
    if (factor != 0) update(k, prow[k]);
  }
  // The entering column's own entry in the divided pivot row, p / p, in its frozen slot.
  if (factor != 0 && trade) update(Slot[Entering], Sign[Entering]);

  const int q = PendCount++;
  PendRow[q] = r;
  PendEntered[q] = Entering;
  PendSparse[q] = count <= kSparseRowShare * Live;
  LastPending[r] = q;
  if (PendCount == kMaxPending) Flush();
  if (!trade) Freeze(Entering, r);
}

void TTableau::Flush() {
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
    MostThreadsUsed = std::max(MostThreadsUsed, std::min(threads, Team->HelperCount() + 1));
  } else {
    apply(0, groups);
  }
  for (int q = 0; q < PendCount; ++q)
    LastPending[PendRow[q]] = kNoPending;
  PendCount = 0;
}

void TTableau::Retire(int Var) {
  Retired[Var] = 1;
  MoveOut(Var);
}

void TTableau::ApplyPending(int i, const double* Stored, double* Target) const {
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

void TTableau::CopyReplacementRow(int q, double* Target) const {
  std::copy_n(PendingRow(q), Live, Target);
  const int v = PendEntered[q];
  if (Slot[v] < Live) Target[Slot[v]] = Sign[v];
}

void TTableau::GatherGroupTerms(int i, TGroupTerms& Terms) const {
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

void TTableau::ApplyGroupTerms(int i, const TGroupTerms& Terms, int First, int Last) {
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

int TTableau::FlushThreads(double Work) {
  const double wanted = std::floor(Work / Tuning.WorkPerThread);
  if (!SharesFlushes || !(wanted >= 2)) return 1;
  if (TeamThreads == 0) {
    TeamThreads = Tuning.Threads > 0 ? Tuning.Threads : std::min(UsableCpuCount(), kMaxThreads);
    if (ThreadCap > 0) TeamThreads = std::min(TeamThreads, ThreadCap);
  }
  return static_cast<int>(std::min<double>(wanted, TeamThreads));
}

void TTableau::RemapSlots(int a, int b) {
  std::swap(Owner[a], Owner[b]);
  std::swap(Mirror[a], Mirror[b]);
  for (int s : {a, b}) {
    Slot[Owner[s]] = s;
    if (Mirror[s] != kNoMirror) Slot[Mirror[s]] = s;
  }
}

void TTableau::SwapSlots(int a, int b) {
  if (a == b) return;
  for (int i = 0; i < M; ++i)
    std::swap(Row(i)[a], Row(i)[b]);
  for (int q = 0; q < PendCount; ++q)
    std::swap(PendingRow(q)[a], PendingRow(q)[b]);
  RemapSlots(a, b);
}

void TTableau::WriteUnitColumn(int k, int r, double Value) {
  for (int i = 0; i < M; ++i)
    Row(i)[k] = 0;
  Row(r)[k] = Value;
  for (int q = 0; q < PendCount; ++q)
    PendingRow(q)[k] = 0;
}

void TTableau::TradeSlots(int Entering, int Leaving, int r) {
  const int a = Slot[Entering], b = Slot[Leaving];
  if (a != b) {
    RemapSlots(a, b);
    WriteUnitColumn(a, r, Sign[Leaving]);
  }
  // Slot b held the leaving unit vector of row r; the pivot makes the entering column
  // the same vector (p / p in row r, f - f * 1 elsewhere), with the entering sign.
  Row(r)[Slot[Entering]] = Sign[Entering];
}

void TTableau::MoveOut(int Var) {
  if (Slot[Var] < Live) SwapSlots(Slot[Var], --Live);
}

void TTableau::Freeze(int Var, int r) {
  MoveOut(Var);
  WriteUnitColumn(Slot[Var], r, Sign[Var]);
}

TSimplexFlushTuning DefaultSimplexFlushTuning() {
  return {kDefaultTeamMinWork, kDefaultWorkPerThread, kDefaultColumnBlock, 0};
}

}  // namespace kv
