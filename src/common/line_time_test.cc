// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/line_time.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// Checks the number and its text against one table, with rows on both sides of a full second: 3840
// bytes take 1 second, 3841 take 2.
TEST(LineTime, SecondsAtTenBitsAByte) {
  const struct {
    std::int64_t bytes, seconds;
    const char* shown;
  } cases[] = {{0, 0, "0:00"},       {1, 1, "0:01"},          {3840, 1, "0:01"},      {3841, 2, "0:02"},
               {230400, 60, "1:00"}, {2304000, 600, "10:00"}, {3317760, 864, "14:24"}};
  for (const auto& c : cases) {
    EXPECT_EQ(line_seconds(c.bytes), c.seconds) << c.bytes;
    EXPECT_EQ(line_minutes_and_seconds(c.bytes), c.shown) << c.bytes;
  }
}

}  // namespace
}  // namespace common
