// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/tally.h"

#include <gtest/gtest.h>

namespace batch {
namespace {

// Checks the wording of the summary line, the passage of a tally through its encoded form together
// with the adding of two tallies, and the taking apart of a handover value. Each test builds its
// own values, so none depends on another.
TEST(Tally, SummaryLine) {
  Tally t;
  EXPECT_EQ(summary_line(t, false), "0 documents read, 0 add-ins made, 0 skipped, 0 failed");
  t.read = 1;
  t.made = 1;
  t.sent = 1;
  EXPECT_EQ(summary_line(t, true), "1 document read, 1 add-in made, 0 skipped, 0 failed, 1 sent");
  // The map keeps its kinds in key order, so "archive" stands before "video" in the expected text
  // although it is given second.
  t.skipped = {{"video", 2}, {"archive", 1}};
  t.not_sent = 3;
  EXPECT_EQ(summary_line(t, true),
            "1 document read, 1 add-in made, 3 skipped (1 archive, 2 video), 0 failed, 1 sent, "
            "3 not sent");
  t.replaced = 5;
  t.lost = 1;
  EXPECT_EQ(summary_line(t, false),
            "1 document read, 1 add-in made, 3 skipped (1 archive, 2 video), 0 failed, "
            "5 characters Shift-JIS lacks replaced (1 as \xE3\x80\x93)");
}

TEST(Tally, HandedBackWhole) {
  Tally t;
  t.read = 12;
  t.made = 30;
  t.failed = 1;
  t.sent = 29;
  t.not_sent = 1;
  t.replaced = 7;
  t.lost = 2;
  // A kind with blanks in it must come back uncut; ending it at the first blank would change the
  // summary line compared below.
  t.skipped = {{"not what its extension says", 2}, {"video", 1}};
  Tally back;
  ASSERT_TRUE(decode_tally(encode_tally(t), &back));
  EXPECT_EQ(summary_line(back, true), summary_line(t, true));
  // Both tallies hold the same counts, so each sum is twice the first value: made is 30 + 30 = 60,
  // and "video" is 1 + 1 = 2.
  Tally sum = t;
  sum.add(back);
  EXPECT_EQ(sum.skipped["video"], 2);
  EXPECT_EQ(sum.made, 60);
  EXPECT_EQ(sum.replaced, 14);
  EXPECT_EQ(sum.lost, 4);
  for (const char* broken :
       {"", "1 2 3", "1 2 3 4 5", "1 2 3 4 5\nx video\n", "-1 0 0 0 0\n", "1 2 3 4 5\n2 \n"}) {
    SCOPED_TRACE(broken);
    EXPECT_FALSE(decode_tally(broken, &back));
  }
}

// The file may hold blanks; the mark never does.
TEST(Tally, HandoverCarriesTheMarkAndTheFile) {
  std::string mark, file;
  ASSERT_TRUE(parse_tally_handover(tally_handover("4242:98765", "/run/a b/tally"), &mark, &file));
  EXPECT_EQ(mark, "4242:98765");
  EXPECT_EQ(file, "/run/a b/tally");
  for (const char* broken : {"", "/run/tally", " /run/tally"}) {
    SCOPED_TRACE(broken);
    EXPECT_FALSE(parse_tally_handover(broken, &mark, &file));
  }
}

}  // namespace
}  // namespace batch
