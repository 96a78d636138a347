#include "platform/LargePages.h"

#include <sys/mman.h>
#include <cstdlib>

namespace kv {

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::size_t RoundedToPages(std::size_t Bytes) {
  return Bytes == 0 ? kLargePage : (Bytes + kLargePage - 1) / kLargePage * kLargePage;
}

// The last block given back on this thread, kept for the next request it fits: a new
// solve of a similar problem asks for about the same size again, and fresh memory
// would have every page faulted in and cleared once more.
struct TSpareBlock {
  void* Memory = nullptr;
  std::size_t Bytes = 0;
  ~TSpareBlock() { std::free(Memory); }
};
thread_local TSpareBlock Spare;

}  // namespace

void* AllocateLargePages(std::size_t Bytes) {
  const std::size_t rounded = RoundedToPages(Bytes);
  // A spare block more than twice the size would hold too much memory idle.
  if (Spare.Memory != nullptr && Spare.Bytes >= rounded && Spare.Bytes <= 2 * rounded) {
    void* memory = Spare.Memory;
    Spare.Memory = nullptr;
    return memory;
  }
  void* memory = std::aligned_alloc(kLargePage, rounded);
  if (memory == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only advice: without huge pages the memory is the same, just slower to walk.
  madvise(memory, rounded, MADV_HUGEPAGE);
#endif
  return memory;
}

void FreeLargePages(void* Memory, std::size_t Bytes) {
  if (Memory == nullptr) return;
  std::free(Spare.Memory);
  Spare.Memory = Memory;
  Spare.Bytes = RoundedToPages(Bytes);
}

}  // namespace kv
