// Inner loops of the analysis: row elimination (the simplex's pending pivots, the
// stiffness solve), the simplex's pivot-row division and pricing maximum, and threads
// that share the rows of one update. Every routine computes each value with the same
// operations in the same order as the plain scalar loop would, whatever the vector
// width or the number of threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kv::lp {

// Target[k] = Initial[k] - Factors[0] * Sources[0][k], then -= Factors[1] *
// Sources[1][k], and so on for k < Count: the elimination steps of several pivots in
// their order, one multiply and one subtract each. Initial may be Target.
void SubtractScaledTermsFrom(double* Target, const double* Initial, const double* const* Sources,
                             const double* Factors, int Terms, int Count);

inline void SubtractScaledTerms(double* Target, const double* const* Sources, const double* Factors,
                                int Terms, int Count) {
  SubtractScaledTermsFrom(Target, Target, Sources, Factors, Terms, Count);
}

// SubtractScaledTerms on the six rows Targets[0..5], with Factors[t] for row t, each
// source entry loaded once for all six. A term whose factor is 0 for one of the rows
// leaves that row's entries as they were (x - 0 * s is x).
void SubtractScaledTermsSixRows(double* const* Targets, const double* const* Sources,
                                const double* const* Factors, int Terms, int Count);

// Row[k] /= Divisor for every k < Count where Row[k] is not 0; zeros stay as they are.
void DivideNonZeros(double* Row, double Divisor, int Count);

// The first j < Count where A[j] * B[j] is largest, with that product in Largest; -1
// when there is none. Products that are not numbers never win. A maximum and the
// first place of it come out the same in any order, so lanes may share the work.
int FirstLargestProduct(const double* A, const double* B, int Count, double& Largest);

// Helper threads that share out a range. They sleep between jobs: a job is a whole
// batch of pending pivots, long beside the cost of waking them, and the caller can
// wake them just ahead of one. The range goes in small pieces to whichever thread is
// free, so a thread that wakes late or runs slow (the machine is shared) does not hold
// the others up.
class TRowTeam {
 public:
  explicit TRowTeam(int HelperCount);
  ~TRowTeam();
  TRowTeam(const TRowTeam&) = delete;
  TRowTeam& operator=(const TRowTeam&) = delete;

  // Wakes the helpers for a job that is about to come; they wait for it awake a short
  // while, then sleep again.
  void Prepare();
  // Work(lo, hi) on pieces covering [0, Count), each piece once, in any order and on
  // any thread; returns when all are done.
  void Run(int Count, const std::function<void(int, int)>& Work);

 private:
  static constexpr int kPiecesPerThread = 4;
  void TakePieces(const std::function<void(int, int)>& Work, int Count, int Piece);
  void HelperLoop();

  std::vector<std::thread> Helpers;
  std::mutex Mutex;
  std::condition_variable Wake, Done;
  const std::function<void(int, int)>* Job = nullptr;
  int JobCount = 0;
  int JobPiece = 1;
  std::atomic<int> Next{0};
  std::atomic<int> Busy{0};             // helpers not yet through the current job
  std::atomic<unsigned> Generation{0};  // jobs published so far
  unsigned Calls = 0;                   // Prepare calls so far
  bool Stop = false;
};

}  // namespace kv::lp
