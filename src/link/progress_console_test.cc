// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/progress_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uplink {
namespace {

// Checks the text of the progress line, then the console that rewrites progress pieces. The
// recorder keeps output and error pieces in separate lists, and the tests move a captured time
// variable by hand, so each rate comes out exact.
struct Recorder : Console {
  std::vector<std::string> out_pieces, err_pieces;
  void out(std::string_view text) override { out_pieces.emplace_back(text); }
  void err(std::string_view text) override { err_pieces.emplace_back(text); }
};

TEST(ProgressLine, CountTotalRateAndTimeLeft) {
  // Percentages are cut, not rounded: 512 of 30720 is 1.67 and shows 1%. The time left is rounded
  // up: 600000 bytes at 3840 a second take 156.25 seconds and show 2:37.
  const struct {
    std::int64_t count, total, rate;
    std::string line;
  } cases[] = {
      {512, 30720, 0, "Sent: 512 of 30720 bytes (1%)"},
      {15360, 30720, 3840, "Sent: 15360 of 30720 bytes (50%), 3840 bytes/s, 0:04 left"},
      {15361, 30720, 3840, "Sent: 15361 of 30720 bytes (50%), 3840 bytes/s, 0:04 left"},
      {0, 600000, 3840, "Sent: 0 of 600000 bytes (0%), 3840 bytes/s, 2:37 left"},
      {30720, 30720, 3840, "Sent: 30720 of 30720 bytes (100%), 3840 bytes/s, 0:00 left"},
      // A file that grew while it was sent: nothing is left, nothing negative.
      {40000, 30720, 3840, "Sent: 40000 of 30720 bytes (130%), 3840 bytes/s, 0:00 left"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(progress_line("Sent", c.count, c.total, c.rate), c.line);
  }
}

TEST(ProgressConsole, GrowsOnlyTheProgressPieces) {
  Recorder inner;
  // Starts away from zero, since only differences between readings may count.
  std::int64_t now = 5'000'000;
  ProgressConsole console(inner, 2048, [&] { return now; });
  console.out("Ready to Send\n");
  console.out("Sending: MEMO00.adi\n");
  console.out("\rsent: 512 ");
  now += 500'000;  // 512 more bytes in half a second: 1024 bytes/s
  console.out("\rsent: 1024 ");
  now += 1'000'000;
  // The rate is measured from the first progress piece, not the previous one: 1536 bytes in 1.5
  // seconds give 1024 again.
  console.out("\rsent: 2048 ");
  console.out("\nSending done: MEMO00.adi\n");
  console.err("tarvo: receive ack failed for can\n");
  // Not progress: no count, other text after the count, no blank at the end.
  console.out("\rsent: ");
  console.out("\rsent: 12x ");
  console.out("\rsent: 12");
  const std::vector<std::string> expected = {
      "Ready to Send\n",
      "Sending: MEMO00.adi\n",
      "\rsent: 512 of 2048 bytes (25%) ",
      "\rsent: 1024 of 2048 bytes (50%), 1024 bytes/s, 0:01 left ",
      "\rsent: 2048 of 2048 bytes (100%), 1024 bytes/s, 0:00 left ",
      "\nSending done: MEMO00.adi\n",
      "\rsent: ",
      "\rsent: 12x ",
      "\rsent: 12",
  };
  // Comparing the whole list also proves that no piece was dropped, split or sent twice.
  EXPECT_EQ(inner.out_pieces, expected);
  EXPECT_EQ(inner.err_pieces, std::vector<std::string>{"tarvo: receive ack failed for can\n"});
}

TEST(ProgressConsole, AShorterLineBlanksWhatTheLongerOneLeft) {
  Recorder inner;
  std::int64_t now = 0;
  ProgressConsole console(inner, 100000, [&] { return now; });
  console.out("\rSent: 512 ");
  now = 1'000'000;
  console.out("\rSent: 99000 ");  // 98488 bytes/s
  // 99488 bytes since the first piece, over 100 seconds, give 994.88, which is cut to 994.
  now = 100'000'000;
  console.out("\rSent: 100000 ");  // slower now: a shorter rate
  ASSERT_EQ(inner.out_pieces.size(), 3u);
  EXPECT_EQ(inner.out_pieces[1].size(), inner.out_pieces[2].size()) << inner.out_pieces[2];
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // ignores whatever blanks follow the text.
  EXPECT_EQ(inner.out_pieces[2].rfind("\rSent: 100000 of 100000 bytes (100%), 994 bytes/s, 0:00 left", 0), 0u)
      << inner.out_pieces[2];
}

}  // namespace
}  // namespace uplink
