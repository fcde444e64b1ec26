// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/replaced_characters.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// Feeds sum_replaced a table of texts; in the last one only "3 1" and the unended "2 2" count,
// giving 5 and 3, as a negative, missing or third number voids its line.
TEST(ReplacedCharacters, RecordsAreSummedAndAnythingElseCountsNothing) {
  const struct {
    const char* text;
    long read, lost;
  } cases[] = {
      {"", 0, 0},
      {"3 1\n", 3, 1},
      {"3 1\n2 0\n0 5\n", 5, 6},
      {"3 1\nnoise\n-2 1\n4\n1 2 3\n2 2", 5, 3},
  };
  for (const auto& c : cases) {
    const ReplacedCharacters sum = sum_replaced(c.text);
    EXPECT_EQ(sum.read, c.read) << c.text;
    EXPECT_EQ(sum.lost, c.lost) << c.text;
  }
}

}  // namespace
}  // namespace common
