#include "platform/LargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kv {
namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

TEST(LargePages, BlocksAreAlignedAndTheLastOneGivenBackIsHandedOutAgain) {
  const void* first = nullptr;
  {
    std::vector<double, TLargePageAllocator<double>> tableau(1000000, 1.5);
    first = tableau.data();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % kLargePage, 0u);
    EXPECT_EQ(tableau.back(), 1.5);
  }
  {
    // A second solve of about the same size gets the same block back.
    std::vector<double, TLargePageAllocator<double>> again(900000, 0.0);
    EXPECT_EQ(again.data(), first);
  }
  // A much smaller request does not tie the big block up.
  std::vector<double, TLargePageAllocator<double>> small(1000, 0.0);
  EXPECT_NE(small.data(), first);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(small.data()) % kLargePage, 0u);
}

}  // namespace
}  // namespace kv
