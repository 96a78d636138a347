// The simplex's tableau storage: columns that are mirror images share one slot, and
// pivots wait in a queue to be applied to the whole tableau together, a block of columns
// at a time, by a thread team when the work is large. Every entry still takes the
// pivots one by one in their order, so the values are those of pivot-by-pivot updating.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "analysis/KVLP.h"
#include "analysis/KVLPTuning.h"
#include "platform/LargePages.h"

namespace kv {

class TRowTeam;

// The tableau of the M x N problem with its M artificial columns: variables 0..N-1 are
// the problem's, N..N+M-1 the artificial ones.
class TTableau {
 public:
  // The tableau phase 1 starts from: [A | I], row i times RowSign[i] (+1 or -1), with
  // the artificial columns as the basis. Tuning shares out its flushes, MaxThreads caps
  // a flush's team; 0 = no cap.
  TTableau(int M, int N, const TDoubleMat& A, const TDoubleArr& RowSign, const TSimplexFlushTuning& Tuning,
           int MaxThreads);
  ~TTableau();

  // Sum[j] = the sum over the rows in ascending order of Weight[i] times variable j's
  // entry in row i, rows of weight 0 skipped, for every variable. Flushes the queue first.
  void WeightedRowSum(const TDoubleArr& Weight, TDoubleArr& Sum);
  // Variable e's column as it stands, pending pivots included, for the coming pivot.
  // Valid until the next Pivot or Flush.
  const double* EnteringColumn(int e);
  // The pivot in row r on Entering's column as EnteringColumn gave it, where Entering
  // takes the place of Leaving in the basis. ObjectiveRow (per variable) takes it at
  // once: it loses its entry of Entering times the divided pivot row. The tableau's rows
  // take it at the next flush, which comes when the queue is full.
  void Pivot(int r, int Entering, int Leaving, TDoubleArr& ObjectiveRow);
  // Applies the queued pivots to the whole tableau.
  void Flush();
  // Var can never enter again (an artificial variable in phase 2): its column is no
  // longer updated, not even when it leaves the basis.
  void Retire(int Var);
  // Most threads one flush used so far, the calling one included.
  int MostThreads() const { return MostThreadsUsed; }

 private:
  struct TGroupTerms;
  double* Row(int i) { return T.data() + static_cast<std::size_t>(i) * Stride; }
  const double* Row(int i) const { return T.data() + static_cast<std::size_t>(i) * Stride; }
  double* PendingRow(int q) { return PendR.data() + static_cast<std::size_t>(q) * Stride; }
  const double* PendingRow(int q) const { return PendR.data() + static_cast<std::size_t>(q) * Stride; }
  // The entering column's entry in row i at pending pivot q: its factor for row i.
  double PendingFactor(int q, int i) const { return PendF[static_cast<std::size_t>(q) * M + i]; }
  // Row i with the pending updates, over the live slots, into Target (which may be
  // Stored, the row as stored).
  void ApplyPending(int i, const double* Stored, double* Target) const;
  // The pending pivots with a non-zero factor in one group of rows from i; a group that
  // runs past the last row or holds a pending pivot row goes row by row instead.
  void GatherGroupTerms(int i, TGroupTerms& Terms) const;
  // Applies them to those rows, none of them a pending pivot row, over the slots
  // [First, Last); the sparse pending rows by their gathered non-zeros.
  void ApplyGroupTerms(int i, const TGroupTerms& Terms, int First, int Last);
  // Pending pivot q's divided row, with the entry of the variable that entered there:
  // as the replacement of its pivot row, where that variable's column is a unit vector.
  void CopyReplacementRow(int q, double* Target) const;
  // Threads for a flush of Work entry updates, the calling one included.
  int FlushThreads(double Work);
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
  // Storage of the tableau columns. A column that is the exact negative of the one
  // before it (a variable and its mirror image, as a member's tension and
  // compression) shares its slot: every update keeps such a pair exact negatives of
  // each other, bit for bit (rounding is symmetric in sign), so the mirror's entries
  // are the stored ones with the sign flipped.
  // Slots [0, Live) hold the columns an update can change. The others are frozen:
  // the column of a basic variable is a unit vector that no pivot changes until the
  // variable leaves, and a retired column can neither enter nor be read again.
  // Skipping them skips only entries the update leaves as they are.
  std::vector<int> Slot;     // slot of each variable
  std::vector<double> Sign;  // -1 for a mirror, else +1
  std::vector<int> Owner;    // the variable whose column each slot stores
  std::vector<int> Mirror;   // its mirror, or kNoMirror
  std::vector<char> Retired;
  int Live = 0;
  std::size_t Stride = 0;
  std::vector<double, TLargePageAllocator<double>> T;  // the tableau, M rows of Stride entries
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
  const TSimplexFlushTuning Tuning;
  const int ThreadCap;
  // Whether the flushes of this tableau may be shared at all: its first, largest flush
  // would reach Tuning.TeamMinWork.
  bool SharesFlushes = false;
  int TeamThreads = 0;             // threads a flush may use; counted at the first large flush
  std::unique_ptr<TRowTeam> Team;  // made at the first flush large enough to share
  int MostThreadsUsed = 1;
};

}  // namespace kv
