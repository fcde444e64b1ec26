// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/line_time.h"

#include <gtest/gtest.h>

#include <vector>

namespace uplink {
namespace {

// Checks the line-time arithmetic against sums written out by hand: 15 bytes of frame for each
// block, 14 for a lap with its ACK, and ten bits a byte. A file of 23 * 512 + 1 bytes has laps
// after blocks 12 and 23, then a last block of one byte.
TEST(DataLineBytes, BlocksFramesAndLaps) {
  const struct {
    const char* what;
    std::size_t length;
    std::uint8_t fill;
    std::int64_t bytes;
  } cases[] = {
      {"an empty file sends no block", 0, 'a', 0},
      {"a short block in its frame", 100, 'a', 15 + 100},
      {"bytes from 0xA0 to 0xBF code to two", 100, 0xA5, 15 + 200},
      {"control bytes code to one", 100, 0x01, 15 + 100},
      {"a whole block, no final one after it", 512, 'a', 15 + 512},
      {"a lap after the 12th following block", 12 * 512, 'a', 12 * (15 + 512) + 14},
      {"then after every 11th", 23 * 512 + 1, 'a', 23 * (15 + 512) + 2 * 14 + 15 + 1},
      {"a short block that codes to 512 or more follows", 300, 0xB0, 15 + 600},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> file(c.length, c.fill);
    EXPECT_EQ(data_line_bytes(file), c.bytes) << c.what;
  }
}

// 369 bytes and a frame of 15 make 384 bytes, or 3840 bits: a tenth of a second at 38400 bit/s.
TEST(DataLineSeconds, TenBitsAByte) {
  const std::vector<std::uint8_t> file(369, 'a');  // 384 bytes on the line
  EXPECT_DOUBLE_EQ(data_line_seconds(file, 38400), 0.1);
  EXPECT_DOUBLE_EQ(data_line_seconds(file, 9600), 0.4);
}

}  // namespace
}  // namespace uplink
