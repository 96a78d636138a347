#include "platform/LargePages.h"

#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace kv {

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;

}  // namespace

void* AllocateLargePages(std::size_t Bytes) {
  const std::size_t rounded = (Bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* memory = std::aligned_alloc(kLargePage, rounded == 0 ? kLargePage : rounded);
  if (memory == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only advice: without huge pages the memory is the same, just slower to walk.
  madvise(memory, rounded, MADV_HUGEPAGE);
#endif
  return memory;
}

void FreeLargePages(void* Memory) {
  std::free(Memory);
}

}  // namespace kv
