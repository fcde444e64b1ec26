// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/temporary_names.h"

#include <gtest/gtest.h>

#include "tests/support/fake_batch_host.h"

namespace batch {
namespace {

// Checks, against a fake host, that the chosen names avoid the files already there as well as the
// names the same TemporaryNames object has given out or reserved.
TEST(TemporaryNames, NumberedExtensionsKeepTheirLength) {
  FakeHost host;
  TemporaryNames names(&host);
  EXPECT_EQ(names.free_extension("D/", "MEMO", ".TMP"), ".TMP");
  const char* expected[] = {".TM1", ".TM2", ".TM3", ".TM4", ".TM5", ".TM6",
                            ".TM7", ".TM8", ".TM9", ".T10", ".T11"};
  for (const char* e : expected) EXPECT_EQ(names.free_extension("D/", "MEMO", ".TMP"), e);
  EXPECT_EQ(names.free_extension("D/", "X", ".T"), ".T");
  // The body "T" is no longer than the digit "1", so nothing of it is kept.
  EXPECT_EQ(names.free_extension("D/", "X", ".T"), ".1");
}

TEST(TemporaryNames, ReservedNamesCountInEveryWayOfWritingTheirDirectory) {
  FakeHost host;
  TemporaryNames names(&host);
  names.reserve("", "HTM.TMP");
  // The reservation was made under "" and must also hold for "./", while the same name under
  // "OTHER/" is still free.
  EXPECT_EQ(names.free_extension("./", "HTM", ".TMP"), ".TM1");
  EXPECT_EQ(names.free_extension("OTHER/", "HTM", ".TMP"), ".TMP");
  EXPECT_FALSE(names.is_free("other/", "htm.tmp"));
}

TEST(TemporaryNames, NumberedBaseFreeForEveryExtension) {
  FakeHost host;
  host.files = {"D/P~1.GIF", "D/P~2.BMP"};
  TemporaryNames names(&host);
  // One file is enough to rule out a number: P~1 fails for .GIF only and P~2 for .BMP only.
  EXPECT_EQ(names.numbered_base("D/", "P", {".GIF", ".BMP"}), "P~3");
  EXPECT_FALSE(names.is_free("D/", "P~3.BMP"));
}

}  // namespace
}  // namespace batch
