// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/data_coding.h"

#include <gtest/gtest.h>

#include <vector>

namespace uplink {
namespace {

std::vector<std::uint8_t> coded(std::vector<std::uint8_t> bytes) {
  // Starts at the largest size the coding can need, then shrinks to the length it reports.
  std::vector<std::uint8_t> out(2 * bytes.size());
  out.resize(code_data_bytes(bytes, out.data()));
  return out;
}

TEST(DataCodingTest, CodesEachByteByItsRange) {
  struct Case {
    std::uint8_t byte;
    std::vector<std::uint8_t> coded;
  };
  // The values sit on both sides of each range limit: 0x1F is shifted and 0x20 is not, 0x9F passes
  // as it is and 0xA0 is escaped.
  const Case cases[] = {
      {0x00, {0xA0}}, {0x1B, {0xBB}},       {0x1F, {0xBF}},       {0x20, {0x20}}, {0x7F, {0x7F}},
      {0x9F, {0x9F}}, {0xA0, {0x1B, 0xA0}}, {0xBF, {0x1B, 0xBF}}, {0xC0, {0xC0}}, {0xFF, {0xFF}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(coded({c.byte}), c.coded) << static_cast<int>(c.byte);
  }
}

TEST(DataCodingTest, ABlockOfEscapedBytesDoublesAndDecodesBack) {
  std::vector<std::uint8_t> block(512);
  // i % 32 keeps every byte from 0xA0 to 0xBF, so each takes two bytes and 512 become 1024.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(0xA0 + i % 32);
  const std::vector<std::uint8_t> out = coded(block);
  EXPECT_EQ(out.size(), 1024u);
  std::vector<std::uint8_t> back;
  ASSERT_TRUE(decode_data_bytes(out, &back));
  EXPECT_EQ(back, block);
}

TEST(DataCodingTest, EveryByteValueSurvivesTheRoundTrip) {
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  const std::vector<std::uint8_t> out = coded(all);
  // Only the 32 values from 0xA0 to 0xBF take a second byte.
  EXPECT_EQ(out.size(), 256u + 32u);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // No control byte but the escape may appear in coded data.
    EXPECT_TRUE(out[i] >= 0x20 || out[i] == 0x1B) << i;
  }
  std::vector<std::uint8_t> back;
  ASSERT_TRUE(decode_data_bytes(out, &back));
  EXPECT_EQ(back, all);
}

TEST(DataCodingTest, DecodingRefusesBrokenCoding) {
  const std::vector<std::vector<std::uint8_t>> broken = {
      {0x41, 0x0A},        // a control byte other than the escape
      {0x1B},              // an escape at the end
      {0x1B, 0x41},        // an escape before a byte that needs none
      {0x1B, 0xC0},        // the same, above the range
      {0x1B, 0x1B, 0xA0},  // an escape after an escape
      {0x20, 0x1B},        // an escape at the end, after a byte that decodes
  };
  for (const auto& b : broken) {
    // What the blocks before gave stays as it was.
    std::vector<std::uint8_t> out = {0x55};
    EXPECT_FALSE(decode_data_bytes(b, &out));
    EXPECT_EQ(out, std::vector<std::uint8_t>{0x55});
  }
}

}  // namespace
}  // namespace uplink
