// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/simulator/cable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orgsim {
namespace {

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The far end of the cable: keeps what reaches the uploader, gives what the
// uploader sent.
class RecordingLine : public Line {
 public:
  bool wait_readable(int) override { return !input.empty(); }
  std::ptrdiff_t read_some(void* buffer, std::size_t n) override {
    const std::size_t k = std::min(n, input.size());
    std::copy_n(input.begin(), k, static_cast<std::uint8_t*>(buffer));
    input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(k));
    return static_cast<std::ptrdiff_t>(k);
  }
  bool write_all(const void* p, std::size_t n) override {
    const auto* b = static_cast<const std::uint8_t*>(p);
    arrived.insert(arrived.end(), b, b + n);
    return true;
  }
  bool uploader_present() override { return true; }
  std::optional<dos::LineSettings> uploader_settings() override { return std::nullopt; }
  bool settings_restored() override { return true; }
  void hang_up() override { ++hang_ups; }

  std::vector<std::uint8_t> input, arrived;
  int hang_ups = 0;
};

// Reframing at the same speed changes nothing; between speeds it gives what a
// UART at the other speed reads.
TEST(Reframe, WhatTheOtherEndReads) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> sent;
    std::uint32_t from, to;
    std::vector<std::uint8_t> read;
  };
  const Case cases[] = {
      {"same speed",
       bytes("\x18"
             "000000"),
       9600, 9600,
       bytes("\x18"
             "000000")},
      {"all bytes at the same speed", {0x00, 0xFF, 0x55, 0xAA}, 38400, 38400, {0x00, 0xFF, 0x55, 0xAA}},
      // 0xFF at half the speed: a start bit two bits long reads as a zero
      // bit after the start, then highs; its stop bit is high.
      {"0xFF read twice as fast", {0xFF}, 4800, 9600, {0xFE}},
      // Read at half the speed every other bit counts: the receiver's fourth
      // data bit is the first byte's stop bit, and its own stop bit the
      // second's.
      {"0x00 read twice as slow", {0x00, 0x00}, 9600, 4800, {0x08}},
      // 0x00 read twice as fast: its stop bit comes too late, a framing
      // error read as 0x00; the stop bit then ends a second frame.
      {"a low stop bit", {0x00}, 4800, 9600, {0x00, 0x80}},
      {"nothing", {}, 9600, 38400, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reframe(c.sent, c.from, c.to), c.read);
  }
}

// Ends at different speeds never read what was sent.
TEST(Reframe, AWrongSpeedGarblesEveryPacket) {
  const std::vector<std::uint8_t> call = bytes(
      "\x18"
      "000000");
  for (const std::uint32_t to : {4800u, 19200u, 38400u}) {
    EXPECT_NE(reframe(call, 9600, to), call) << to;
  }
}

TEST(CableLine, FaultsAtPositions) {
  struct Case {
    const char* name;
    CableFaults faults;
    std::string arrived;
  };
  CableFaults lose, flip, silent, noise;
  lose.lose = {0, 3};
  flip.flip = {1};
  silent.silent_from = 4;
  noise.noise = {2};
  const Case cases[] = {
      {"lost", lose, "bcef"},
      {"silent", silent, "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingLine far;
    CableLine cable(far, c.faults, 1);
    ASSERT_TRUE(cable.write_all("abc", 3));
    ASSERT_TRUE(cable.write_all("def", 3));
    EXPECT_EQ(std::string(far.arrived.begin(), far.arrived.end()), c.arrived);
  }
  // A changed byte differs from the one sent in one bit; an added one comes
  // before the byte named.
  RecordingLine far;
  CableLine flipped(far, flip, 1);
  flipped.write_all("abc", 3);
  ASSERT_EQ(far.arrived.size(), 3u);
  EXPECT_EQ(__builtin_popcount(far.arrived[1] ^ 'b'), 1);
  EXPECT_EQ(far.arrived[0], 'a');
  far.arrived.clear();
  CableLine noisy(far, noise, 1);
  noisy.write_all("abc", 3);
  ASSERT_EQ(far.arrived.size(), 4u);
  EXPECT_EQ(far.arrived[0], 'a');
  EXPECT_EQ(far.arrived[1], 'b');
  EXPECT_EQ(far.arrived[3], 'c');
}

TEST(CableLine, HangUps) {
  CableFaults at;
  at.hang_up_at = 2;
  RecordingLine far;
  CableLine cable(far, at, 1);
  EXPECT_FALSE(cable.write_all("abcd", 4));
  EXPECT_EQ(std::string(far.arrived.begin(), far.arrived.end()), "ab");
  EXPECT_EQ(far.hang_ups, 1);
  EXPECT_TRUE(cable.hung_up());

  CableFaults after;
  after.hang_up_after_reading = 3;
  RecordingLine other;
  other.input = bytes("uploader");
  CableLine reading(other, after, 1);
  std::uint8_t buffer[2];
  EXPECT_EQ(reading.read_some(buffer, 2), 2);
  EXPECT_EQ(other.hang_ups, 0);
  EXPECT_EQ(reading.read_some(buffer, 2), 2);
  EXPECT_EQ(other.hang_ups, 1);
}

// The rates draw from the seed and the upload's number: the same pair gives
// the same faults, another upload others; at about the rate asked for.
TEST(CableLine, RatesAreRepeatableAndNearTheirRate) {
  CableFaults faults;
  faults.lose_rate = 10;
  faults.seed = 7;
  const std::string sent(10000, 'x');
  auto arrived = [&](int upload) {
    RecordingLine far;
    CableLine cable(far, faults, upload);
    cable.write_all(sent.data(), sent.size());
    return far.arrived.size();
  };
  EXPECT_EQ(arrived(1), arrived(1));
  EXPECT_NE(arrived(1), arrived(2));
  EXPECT_GT(arrived(1), 8500u);
  EXPECT_LT(arrived(1), 9500u);
}

// Once the conversation switches speed, a cable whose organiser end missed
// the switch garbles both ways; one that switched carries bytes as they are.
TEST(CableLine, AMissedSwitchGarblesBothWays) {
  for (const bool missed : {false, true}) {
    SCOPED_TRACE(missed ? "missed" : "switched");
    CableFaults faults;
    faults.miss_switch = missed;
    RecordingLine far;
    far.input = bytes(
        "\x01"
        "050282010D");
    CableLine cable(far, faults, 1);
    cable.switch_speed(38400);
    cable.write_all(
        "\x06"
        "05",
        3);
    std::uint8_t buffer[32];
    const std::ptrdiff_t n = cable.read_some(buffer, sizeof buffer);
    const std::vector<std::uint8_t> read(buffer, buffer + (n > 0 ? n : 0));
    EXPECT_EQ(far.arrived == bytes("\x06"
                                   "05"),
              !missed);
    EXPECT_EQ(read == bytes("\x01"
                            "050282010D"),
              !missed);
  }
}

}  // namespace
}  // namespace orgsim
