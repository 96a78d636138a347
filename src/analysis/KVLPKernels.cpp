/*
 * Vectorised row elimination and pricing maxima, plus a team of helper threads that split one
 * range between them. The subtract kernels keep sixteen target entries per row in four-wide
 * vectors through every term, write them back once, and finish the leftover entries in a scalar
 * loop. LargestProduct takes a maximum per lane, merges the lanes, then scans the tail. TRowTeam
 * publishes a job under its mutex by raising Generation, the caller runs slice 0 while each helper
 * runs its own slice, and the caller returns once Busy falls to zero.
 */
#include "analysis/KVLPKernels.h"

#include <cstring>
#include <limits>

namespace kv::lp {

namespace {

// Four doubles, one AVX register or two SSE2 ones; arithmetic on it is element by
// element, exactly as on scalars.
using TVec4 = double __attribute__((vector_size(32)));

}  // namespace

// Sixteen entries at a time stay in registers through all the terms, in four
// independent chains.
__attribute__((target_clones("avx2", "default"))) void SubtractScaledTerms(double* __restrict Target,
                                                                           const double* const* Sources,
                                                                           const double* Factors, int Terms,
                                                                           int Count) {
  // memcpy into the vector type means Target and Sources need no particular alignment.
  constexpr std::size_t kVec = sizeof(TVec4);
  int k = 0;
  // With Count = 37, the blocks at k = 0 and 16 cover entries 0..31 and the tail below takes
  // 32..36. Every entry gets its terms in order m = 0, 1, ..., so the vector and scalar paths
  // agree.
  for (; k + 16 <= Count; k += 16) {
    TVec4 t0, t1, t2, t3;
    std::memcpy(&t0, Target + k, kVec);
    std::memcpy(&t1, Target + k + 4, kVec);
    std::memcpy(&t2, Target + k + 8, kVec);
    std::memcpy(&t3, Target + k + 12, kVec);
    for (int m = 0; m < Terms; ++m) {
      const TVec4 factor = {Factors[m], Factors[m], Factors[m], Factors[m]};
      const double* source = Sources[m] + k;
      TVec4 s0, s1, s2, s3;
      std::memcpy(&s0, source, kVec);
      std::memcpy(&s1, source + 4, kVec);
      std::memcpy(&s2, source + 8, kVec);
      std::memcpy(&s3, source + 12, kVec);
      t0 -= factor * s0;
      t1 -= factor * s1;
      t2 -= factor * s2;
      t3 -= factor * s3;
    }
    std::memcpy(Target + k, &t0, kVec);
    std::memcpy(Target + k + 4, &t1, kVec);
    std::memcpy(Target + k + 8, &t2, kVec);
    std::memcpy(Target + k + 12, &t3, kVec);
  }
  // The remainder is handled with the same per-entry term order as the vector blocks.
  for (; k < Count; ++k) {
    for (int m = 0; m < Terms; ++m)
      Target[k] -= Factors[m] * Sources[m][k];
  }
}

// Sixteen entries of each row stay in registers through all the terms. Written out like
// SubtractScaledTerms rather than shared with it through a template or arrays: the
// compiler keeps named vectors in registers, arrays of them it spills to memory.
__attribute__((target_clones("avx2", "default"))) void SubtractScaledTermsTwoRows(
    double* __restrict TargetA, double* __restrict TargetB, const double* const* Sources,
    const double* FactorsA, const double* FactorsB, int Terms, int Count) {
  constexpr std::size_t kVec = sizeof(TVec4);
  int k = 0;
  // Each loaded source block serves both rows, so a source entry is read once per block for the
  // pair.
  for (; k + 16 <= Count; k += 16) {
    TVec4 a0, a1, a2, a3, b0, b1, b2, b3;
    std::memcpy(&a0, TargetA + k, kVec);
    std::memcpy(&a1, TargetA + k + 4, kVec);
    std::memcpy(&a2, TargetA + k + 8, kVec);
    std::memcpy(&a3, TargetA + k + 12, kVec);
    std::memcpy(&b0, TargetB + k, kVec);
    std::memcpy(&b1, TargetB + k + 4, kVec);
    std::memcpy(&b2, TargetB + k + 8, kVec);
    std::memcpy(&b3, TargetB + k + 12, kVec);
    for (int m = 0; m < Terms; ++m) {
      const TVec4 fa = {FactorsA[m], FactorsA[m], FactorsA[m], FactorsA[m]};
      const TVec4 fb = {FactorsB[m], FactorsB[m], FactorsB[m], FactorsB[m]};
      const double* source = Sources[m] + k;
      TVec4 s0, s1, s2, s3;
      std::memcpy(&s0, source, kVec);
      std::memcpy(&s1, source + 4, kVec);
      std::memcpy(&s2, source + 8, kVec);
      std::memcpy(&s3, source + 12, kVec);
      a0 -= fa * s0;
      a1 -= fa * s1;
      a2 -= fa * s2;
      a3 -= fa * s3;
      b0 -= fb * s0;
      b1 -= fb * s1;
      b2 -= fb * s2;
      b3 -= fb * s3;
    }
    std::memcpy(TargetA + k, &a0, kVec);
    std::memcpy(TargetA + k + 4, &a1, kVec);
    std::memcpy(TargetA + k + 8, &a2, kVec);
    std::memcpy(TargetA + k + 12, &a3, kVec);
    std::memcpy(TargetB + k, &b0, kVec);
    std::memcpy(TargetB + k + 4, &b1, kVec);
    std::memcpy(TargetB + k + 8, &b2, kVec);
    std::memcpy(TargetB + k + 12, &b3, kVec);
  }
  for (; k < Count; ++k) {
    for (int m = 0; m < Terms; ++m) {
      TargetA[k] -= FactorsA[m] * Sources[m][k];
      TargetB[k] -= FactorsB[m] * Sources[m][k];
    }
  }
}

__attribute__((target_clones("avx2", "default"))) double LargestProduct(const double* A, const double* B,
                                                                        int Count) {
  constexpr double kLowest = -std::numeric_limits<double>::infinity();
  TVec4 best = {kLowest, kLowest, kLowest, kLowest};
  int k = 0;
  for (; k + 4 <= Count; k += 4) {
    TVec4 a, b;
    std::memcpy(&a, A + k, sizeof a);
    std::memcpy(&b, B + k, sizeof b);
    const TVec4 product = a * b;
    // A lanewise comparison: a NaN product compares false and never replaces best.
    best = product > best ? product : best;
  }
  // The lanes are merged before the tail is scanned. With Count 0 the result stays -infinity. A
  // maximum does not depend on order, so splitting the work into lanes gives the same value as one
  // scalar loop.
  double result = kLowest;
  for (int lane = 0; lane < 4; ++lane)
    result = best[lane] > result ? best[lane] : result;
  for (; k < Count; ++k)
    result = A[k] * B[k] > result ? A[k] * B[k] : result;
  return result;
}

TRowTeam::TRowTeam(int HelperCount) {
  // Helper h takes slice h + 1, because slice 0 belongs to the thread that calls Run.
  for (int h = 0; h < HelperCount; ++h)
    Helpers.emplace_back([this, h] { HelperLoop(h + 1); });
}

TRowTeam::~TRowTeam() {
  {
    std::lock_guard<std::mutex> lock(Mutex);
    // Stop is set under the mutex so that a helper testing its wait predicate cannot miss it and
    // go back to sleep.
    Stop = true;
  }
  Wake.notify_all();
  for (std::thread& t : Helpers)
    t.join();
}

void TRowTeam::Run(int Count, const std::function<void(int, int)>& Work) {
  {
    std::lock_guard<std::mutex> lock(Mutex);
    Job = &Work;
    JobCount = Count;
    // Busy counts only the helpers; the caller finishes its own slice before it waits.
    Busy = static_cast<int>(Helpers.size());
    // The change of Generation is what releases the helpers. Job and JobCount are set under the
    // same lock, so a helper that sees the new generation also reads this job.
    ++Generation;
  }
  Wake.notify_all();
  RunSlice(Work, Count, 0);
  std::unique_lock<std::mutex> lock(Mutex);
  Done.wait(lock, [this] { return Busy == 0; });
}

void TRowTeam::RunSlice(const std::function<void(int, int)>& Work, int Count, int Index) const {
  // Slices split Count by index: Count 10 with 3 threads gives [0,3), [3,6), [6,10). The long long
  // product keeps Count * (Index + 1) from overflowing int.
  const long long threads = static_cast<long long>(Helpers.size()) + 1;
  Work(static_cast<int>(Count * Index / threads), static_cast<int>(Count * (Index + 1) / threads));
}

void TRowTeam::HelperLoop(int Index) {
  // seen starts at 0, so a job published before this helper first waits is still taken.
  unsigned seen = 0;
  std::unique_lock<std::mutex> lock(Mutex);
  for (;;) {
    Wake.wait(lock, [&] { return Stop || Generation != seen; });
    if (Stop) return;
    seen = Generation;
    // The job is copied under the lock, which is then released so the helpers run their slices
    // side by side.
    const std::function<void(int, int)>* job = Job;
    const int count = JobCount;
    lock.unlock();
    RunSlice(*job, count, Index);
    lock.lock();
    // The last helper to finish wakes Run; notify_one is enough because only Run waits on Done.
    if (--Busy == 0) Done.notify_one();
  }
}

}  // namespace kv::lp
