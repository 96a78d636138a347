#include "analysis/KVRowTeam.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace kv {

namespace {

// Pieces per thread of a job: a thread that finishes early takes another, so a thread
// that runs slow (it shares its CPU) leaves the rest of its share to the others.
constexpr int kPiecesPerThread = 4;

// The claim word: the generation in the high 32 bits, then the helpers taking part (8
// bits), the pieces of the job (12) and the next piece to hand out (12).
constexpr int kFieldBits = 12;
constexpr std::uint64_t kFieldMask = (std::uint64_t{1} << kFieldBits) - 1;
constexpr int kMaxPieces = static_cast<int>(kFieldMask);
constexpr int kMaxHelpers = 255;

std::uint64_t ClaimWord(std::uint32_t Generation, int Helpers, int Pieces) {
  return std::uint64_t{Generation} << 32 | static_cast<std::uint64_t>(Helpers) << (2 * kFieldBits) |
         static_cast<std::uint64_t>(Pieces) << kFieldBits;
}
std::uint32_t GenerationOf(std::uint64_t Word) {
  return static_cast<std::uint32_t>(Word >> 32);
}
int HelpersOf(std::uint64_t Word) {
  return static_cast<int>(Word >> (2 * kFieldBits) & 0xff);
}
int PiecesOf(std::uint64_t Word) {
  return static_cast<int>(Word >> kFieldBits & kFieldMask);
}
int NextPieceOf(std::uint64_t Word) {
  return static_cast<int>(Word & kFieldMask);
}

void PauseBriefly() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

}  // namespace

TRowTeam::TRowTeam(int HelperCount) {
  for (int h = 0; h < std::min(HelperCount, kMaxHelpers); ++h) {
    Helpers.push_back(std::make_unique<THelper>());
    THelper* helper = Helpers.back().get();  // the vector may move while the thread starts
    try {
      helper->Thread = std::thread([this, h, helper] { HelperLoop(h, *helper); });
    } catch (const std::system_error&) {
      // No more threads to be had: the team works with the helpers it has.
      Helpers.pop_back();
      break;
    }
  }
}

TRowTeam::~TRowTeam() {
  {
    std::lock_guard<std::mutex> lock(Mutex);
    Stop = true;
  }
  for (const std::unique_ptr<THelper>& helper : Helpers)
    helper->Wake.notify_one();
  for (const std::unique_ptr<THelper>& helper : Helpers)
    helper->Thread.join();
}

// How the job's fields travel between threads without the lock:
// - Run writes Job, JobCount and Finished before it publishes the job with a release
//   store of the claim word (a new generation). A thread reads Job and JobCount only
//   after its compare-exchange on the claim word has taken a piece of that generation,
//   with acquire. The value it exchanged is that store's or a later claim's, and
//   claims are read-modify-writes, which continue the store's release sequence: so Run's
//   writes happen before the thread's reads.
// - A piece taken is not finished until its thread adds it to Finished, with release,
//   after its last read of the job and its last write to the rows. Run returns, and
//   may write the next job, only after it has read Finished complete with acquire: so
//   every read of a job's fields happens before they are written again, and every row
//   written by a helper is seen by the caller. The job cannot end while a thread holds
//   a piece of it, so the fields that thread reads are its job's.
// - A helper that comes late fails its exchange (a new generation, or no piece left)
//   and reads no field of the job.
void TRowTeam::Run(int Count, int Threads, const std::function<void(int, int)>& Work) {
  const int helpers = std::clamp(Threads - 1, 0, HelperCount());
  const int pieces = std::min({Count, (helpers + 1) * kPiecesPerThread, kMaxPieces});
  if (helpers == 0 || pieces <= 1) {
    if (Count > 0) Work(0, Count);
    return;
  }
  Job = &Work;
  JobCount = Count;
  Finished.store(0, std::memory_order_relaxed);
  {
    // Under the lock, so that a helper that is just going to sleep sees the new job.
    std::lock_guard<std::mutex> lock(Mutex);
    Claim.store(ClaimWord(++Generation, helpers, pieces), std::memory_order_release);
  }
  for (int h = 0; h < helpers; ++h)
    Helpers[h]->Wake.notify_one();
  const auto longest = TakePieces(Generation);
  // The pieces still out were taken before this thread ran out, and a thread that runs
  // finishes one in about the time of one: wait for them awake that long (twice this
  // thread's longest), since a thread that sleeps here wakes slowly on a busy machine
  // (it has had its share of the CPU): with every CPU busy, sleeping at once left the
  // team no faster than one thread on mid-size grids, this wait makes it 0.7 to 0.8 of
  // it. A piece not done by then is in a thread that does not run: sleep, rather than
  // take a CPU from it or from anyone else.
  const auto until = std::chrono::steady_clock::now() + 2 * longest;
  while (Finished.load(std::memory_order_acquire) != pieces && std::chrono::steady_clock::now() < until)
    PauseBriefly();
  std::unique_lock<std::mutex> lock(Mutex);
  Done.wait(lock, [&] { return Finished.load(std::memory_order_acquire) == pieces; });
}

std::chrono::steady_clock::duration TRowTeam::TakePieces(std::uint32_t Generation) {
  std::chrono::steady_clock::duration longest{0};
  std::uint64_t word = Claim.load(std::memory_order_relaxed);
  for (;;) {
    if (GenerationOf(word) != Generation || NextPieceOf(word) >= PiecesOf(word)) return longest;
    if (!Claim.compare_exchange_weak(word, word + 1, std::memory_order_acquire, std::memory_order_relaxed))
      continue;
    const long long pieces = PiecesOf(word), piece = NextPieceOf(word);
    const auto start = std::chrono::steady_clock::now();
    (*Job)(static_cast<int>(JobCount * piece / pieces), static_cast<int>(JobCount * (piece + 1) / pieces));
    longest = std::max(longest, std::chrono::steady_clock::now() - start);
    if (Finished.fetch_add(1, std::memory_order_release) + 1 == pieces) {
      std::lock_guard<std::mutex> lock(Mutex);
      Done.notify_one();
    }
  }
}

void TRowTeam::HelperLoop(int Index, THelper& Self) {
  std::uint32_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(Mutex);
      Self.Wake.wait(lock, [&] {
        const std::uint64_t word = Claim.load(std::memory_order_relaxed);
        return Stop || (GenerationOf(word) != seen && Index < HelpersOf(word));
      });
      if (Stop) return;
      seen = GenerationOf(Claim.load(std::memory_order_relaxed));
    }
    TakePieces(seen);
  }
}

}  // namespace kv
