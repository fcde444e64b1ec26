// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/base36.h"

#include <gtest/gtest.h>

namespace creators {
namespace {

// Checks both functions where the digits or the length change: 9 to 10, 35 to 36 and 1295 to 1296.
TEST(Base36, WritesAsManyDigitsAsNeeded) {
  const struct {
    std::uint64_t n;
    const char* digits;
  } cases[] = {{0, "0"}, {9, "9"}, {10, "a"}, {35, "z"}, {36, "10"}, {1295, "zz"}, {1296, "100"}};
  for (const auto& c : cases) EXPECT_EQ(base36(c.n), c.digits) << c.n;
}

// Below 36 the quotient 0 supplies the leading "0"; 100 is 2 * 36 + 28, hence "2s".
TEST(Base36, BlockSuffixHasTwoCharactersUpTo1295) {
  const struct {
    std::uint64_t n;
    const char* suffix;
  } cases[] = {{0, "00"},   {9, "09"},    {10, "0a"},    {35, "0z"},   {36, "10"},
               {100, "2s"}, {1295, "zz"}, {1296, "100"}, {1297, "101"}};
  for (const auto& c : cases) EXPECT_EQ(block_suffix(c.n), c.suffix) << c.n;
}

}  // namespace
}  // namespace creators
