// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/pixel_budget.h"

#include <gtest/gtest.h>

namespace conv {
namespace {

// Checks the pixel limit from both sides: a product of exactly kPixelBudget passes, one step
// beyond it fails, and so does a side of zero. The sides of 2^32 would multiply to 0 in 64 bits,
// so they pass only if the check relies on a plain product.
TEST(CheckPixelBudget, Boundaries) {
  const struct {
    std::uint64_t width, height;
    bool allowed;
  } cases[] = {
      {8192, 8192, true},  // 64 Mi pixels: the limit itself
      {8193, 8192, false},
      {1, kPixelBudget, true},
      {kPixelBudget + 1, 1, false},
      {std::uint64_t{1} << 32, std::uint64_t{1} << 32, false},  // a product of 2^64
      {UINT64_MAX, 2, false},
      {0, 10, false},
      {10, 0, false},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(check_pixel_budget(c.width, c.height, &error), c.allowed) << c.width << "x" << c.height;
    // A refusal has to come with a message.
    if (!c.allowed) {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
}  // namespace conv
