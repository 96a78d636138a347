// Threads that share out the rows of one update (a simplex flush). The calling thread
// works too; the range goes in pieces to whichever thread asks next, so the job does
// not wait for a helper that has not started.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kv {

// Helpers sleep between jobs and never spin, so on a machine with more runnable
// threads than CPUs they take no time from anyone while they wait. A helper that wakes
// late, after the last piece is taken, finds nothing to do and holds nobody up: its
// share is done by the threads that came. A helper descheduled in the middle of a piece
// holds the end of the job up until it runs again: pieces are a quarter of a thread's
// share, so little work is left in it, but the scheduler may keep the helper waiting
// longer than the whole job took. The caller waits awake for the last pieces only about
// as long as a running thread needs for one, then sleeps. Jobs should be long beside a
// wake-up (the simplex shares only flushes of millions of entry updates).
class TRowTeam {
 public:
  explicit TRowTeam(int HelperCount);
  ~TRowTeam();
  TRowTeam(const TRowTeam&) = delete;
  TRowTeam& operator=(const TRowTeam&) = delete;

  int HelperCount() const { return static_cast<int>(Helpers.size()); }

  // Work(lo, hi) on pieces covering [0, Count), each piece once, in any order, on up
  // to Threads threads: the calling thread and the first Threads - 1 helpers (at most
  // HelperCount()). Returns when all pieces are done.
  void Run(int Count, int Threads, const std::function<void(int, int)>& Work);

 private:
  struct THelper {
    std::thread Thread;
    std::condition_variable Wake;
  };
  // Takes and works pieces of job Generation while it has any left; returns the time
  // of the longest piece this thread worked.
  std::chrono::steady_clock::duration TakePieces(std::uint32_t Generation);
  void HelperLoop(int Index, THelper& Self);

  std::vector<std::unique_ptr<THelper>> Helpers;
  std::mutex Mutex;
  std::condition_variable Done;
  // The job: generation, helpers taking part, pieces and the next piece to hand out,
  // packed so that one compare-exchange hands out a piece of one job only.
  std::atomic<std::uint64_t> Claim{0};
  std::atomic<int> Finished{0};  // pieces of the current job done
  const std::function<void(int, int)>* Job = nullptr;
  int JobCount = 0;
  std::uint32_t Generation = 0;  // jobs published so far; written by the caller only
  bool Stop = false;
};

}  // namespace kv
