// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/ascii_case.h"

#include <gtest/gtest.h>

namespace dos {
namespace {

// Holds case folding to a byte-wise rule: the 26 ASCII letters change or match across case, and
// other bytes stay exactly as they are.
TEST(AsciiCase, OnlyAToZChangeCase) {
  EXPECT_EQ(ascii_upper("memo.txt"), "MEMO.TXT");
  // These four characters border A to Z and a to z, so a range one too wide changes one of them.
  EXPECT_EQ(ascii_upper("a@[`{z"), "A@[`{Z");
  // Shift-JIS bytes and Latin-1 letters are not letters here.
  EXPECT_EQ(ascii_upper("\x82\xa0\xe9"), "\x82\xa0\xe9");
  EXPECT_EQ(ascii_lower('Q'), 'q');
  EXPECT_EQ(ascii_lower('@'), '@');
  EXPECT_EQ(ascii_lower('\xc9'), '\xc9');
}

TEST(AsciiCase, SameIgnoringCase) {
  // [ and { differ just in bit 0x20, as A and a do; a comparison that ignored that bit would match
  // them.
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"aux", "AUX", true},   {"Com2", "cOM2", true}, {"", "", true},
      {"aux", "aux1", false}, {"a[", "A{", false},    {"\x82\x60", "\x82\x81", false},
  };
  for (const auto& c : cases) EXPECT_EQ(same_ignoring_case(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
}  // namespace dos
