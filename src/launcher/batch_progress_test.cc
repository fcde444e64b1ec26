// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/launcher/batch_progress.h"

#include <gtest/gtest.h>

#include <map>

namespace launcher {
namespace {

// Checks the lines and the total of one batch that mixes known, unknown and empty files, then the
// total line alone for the singular and for a time over ten minutes.
TEST(BatchProgress, EachFileWithTheTimeLeftForItAndThoseAfter) {
  const std::map<std::string, std::int64_t> sizes = {
      {"A00.adi", 38400}, {"A01.adi", 3840}, {"GONE.adi", -1}, {"EMPTY.adi", 0}};
  const std::vector<std::string> files = {"A00.adi", "GONE.adi", "A01.adi", "EMPTY.adi"};
  // From the back the sum runs 0, 3840, 3840, 42240: GONE.adi adds nothing and shows the time of
  // A01.adi alone.
  const std::vector<std::string> expected = {
      "add-in 1 of 4: A00.adi, 38400 bytes; about 0:11 left at 38400 bit/s",
      "add-in 2 of 4: GONE.adi; about 0:01 left at 38400 bit/s",
      "add-in 3 of 4: A01.adi, 3840 bytes; about 0:01 left at 38400 bit/s",
      "add-in 4 of 4: EMPTY.adi, 0 bytes; about 0:00 left at 38400 bit/s",
  };
  const BatchProgress progress = batch_progress(files, [&](const std::string& f) { return sizes.at(f); });
  EXPECT_EQ(progress.lines, expected);
  EXPECT_EQ(progress.total, "4 add-ins to send, 42240 bytes; about 0:11 at 38400 bit/s");
  // 3840 bytes fill one second exactly, at ten bits a byte; one byte more rounds up to two.
  EXPECT_EQ(batch_total_line(1, 3841), "1 add-in to send, 3841 bytes; about 0:02 at 38400 bit/s");
  EXPECT_EQ(batch_total_line(108, 3317760), "108 add-ins to send, 3317760 bytes; about 14:24 at 38400 bit/s");
}

}  // namespace
}  // namespace launcher
