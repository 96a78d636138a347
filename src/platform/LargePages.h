// Memory for big working arrays that are walked across their rows as well as along
// them (the simplex tableau): aligned to large pages, and where the kernel has
// transparent huge pages (Linux) offered to it, so a column walk does not miss the
// TLB per row.
#pragma once

#include <cstddef>
#include <new>

namespace kv {

// Returns Bytes (rounded up to whole large pages) of uninitialised memory; throws
// std::bad_alloc when there is none. FreeLargePages takes it back with the same Bytes;
// each thread keeps the last block it gave back for its next request.
void* AllocateLargePages(std::size_t Bytes);
void FreeLargePages(void* Memory, std::size_t Bytes);

// Allocator for std::vector that takes its memory from AllocateLargePages.
template <class T>
struct TLargePageAllocator {
  using value_type = T;
  TLargePageAllocator() = default;
  template <class U>
  TLargePageAllocator(const TLargePageAllocator<U>&) {}
  T* allocate(std::size_t Count) { return static_cast<T*>(AllocateLargePages(Count * sizeof(T))); }
  void deallocate(T* Memory, std::size_t Count) { FreeLargePages(Memory, Count * sizeof(T)); }
  template <class U>
  bool operator==(const TLargePageAllocator<U>&) const {
    return true;
  }
};

}  // namespace kv
