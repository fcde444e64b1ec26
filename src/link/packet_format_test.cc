// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/packet_format.h"

#include <gtest/gtest.h>

#include "src/link/fake_driver.h"

namespace uplink {
namespace {

using testing::bytes_of;

// Checks the field, checksum and code helpers against fixed values, including the inputs they
// refuse.
TEST(HexFieldTest, WritesFixedWidthUpperCase) {
  std::uint8_t out[4];
  write_hex(0x0A, 2, out);
  EXPECT_EQ(std::string(out, out + 2), "0A");
  write_hex(0x03EE, 4, out);
  EXPECT_EQ(std::string(out, out + 4), "03EE");
  write_hex(0xFF, 2, out);
  EXPECT_EQ(std::string(out, out + 2), "FF");
}

TEST(HexFieldTest, ReadsOnlyDigitsAndUpperCaseLetters) {
  struct Case {
    const char* field;
    int value;
  };
  // A single bad character spoils the whole field, wherever it stands.
  const Case cases[] = {
      {"00", 0},        {"0A", 10}, {"FF", 255},   {"0406", 0x406},
      {"FFFF", 0xFFFF}, {"0a", -1},  // lower case is not a digit here
      {"0G", -1},       {" 1", -1}, {"1\x01", -1}, {"03e8", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_hex(bytes_of(c.field)), c.value) << c.field;
  }
}

TEST(ChecksumTest, SubtractsEveryByteFromTheStartValue) {
  // The six characters add up to 0x126; the low byte 0x26 taken from 0x100 leaves 0xDA.
  EXPECT_EQ(checksum(0, bytes_of("040200")), 0xDA);
  EXPECT_EQ(checksum(0, {}), 0);
  EXPECT_EQ(checksum(5, bytes_of("\x01")), 4);
  // Going below zero wraps: 0 - 1 gives 0xFF.
  EXPECT_EQ(checksum(0, bytes_of("\x01")), 0xFF);
}

TEST(CodesEqualTest, ComparesTheFirstFourCharacters) {
  EXPECT_FALSE(codes_equal("0202", "0200"));
  EXPECT_TRUE(codes_equal("8811", "8811"));
  EXPECT_TRUE(codes_equal("101001", "1010"));
  // A code shorter than four characters equals nothing, even when it begins the other one.
  EXPECT_FALSE(codes_equal("881", "8811"));
}

}  // namespace
}  // namespace uplink
