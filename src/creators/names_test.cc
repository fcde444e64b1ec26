// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/names.h"

#include <gtest/gtest.h>

namespace creators {
namespace {

// Tables check that both names depend on the first dot after the directory part, for backslash and
// slash paths alike. Dots in a directory name don't count, and a trailing dot as in "MEMO." is
// enough to keep the extension off.
TEST(Names, DefaultExtensionOnlyWhenTheFileNameHasNoDot) {
  const struct {
    const char* argument;
    const char* input;
  } cases[] = {
      {"MEMO", "MEMO.txt"},
      {"MEMO.TXT", "MEMO.TXT"},
      {"C:\\DOC\\MEMO", "C:\\DOC\\MEMO.txt"},
      {"/home/me/my.docs/MEMO", "/home/me/my.docs/MEMO.txt"},
      {"..\\MEMO", "..\\MEMO.txt"},
      {"MEMO.", "MEMO."},
  };
  for (const auto& c : cases) EXPECT_EQ(input_name(c.argument, ".txt"), c.input) << c.argument;
}

// The first dot cuts, not the last: "A.B.C" with suffix "1" gives "A1". An empty suffix leaves the
// bare base, and a base longer than eight characters is not shortened.
TEST(Names, OutputBaseKeepsTheDirectoryAndCutsAtTheFirstDotOfTheName) {
  const struct {
    const char* input;
    const char* suffix;
    const char* base;
  } cases[] = {
      {"MEMO.TXT", "00", "MEMO00"},
      {"TOKYO.TBL", "", "TOKYO"},
      {"C:\\DOC\\MEMO.txt", "00", "C:\\DOC\\MEMO00"},
      {"A.B.C", "1", "A1"},
      {"..\\MEMO.TXT", "00", "..\\MEMO00"},
      {"/tmp/run.x1/NOVEL.TXT", "0a", "/tmp/run.x1/NOVEL0a"},
      {"C:\\MY.KIT\\PIC.BMP", "0", "C:\\MY.KIT\\PIC0"},
      {"LONGERNAME.TXT", "00", "LONGERNAME00"},
  };
  for (const auto& c : cases) EXPECT_EQ(output_base(c.input, c.suffix), c.base) << c.input;
}

}  // namespace
}  // namespace creators
