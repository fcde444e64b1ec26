// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/shift_jis_wrap.h"

#include <gtest/gtest.h>

namespace conv {
namespace {

using Lines = std::vector<std::string>;

// Checks wrapping and prefixes against literal bytes, where 0x82 0xA0 is one two-byte character.
// The wrap cases come from one table and compare the whole list of lines, so a stray empty line
// fails too. The prefix checks put the limit inside a character, at its end and beyond the text.
TEST(WrapShiftJis, Cases) {
  const struct {
    const char* name;
    std::string line;
    std::size_t columns;
    bool keep_blanks;
    Lines lines;
  } cases[] = {
      {"fits", "abc", 3, false, {"abc"}},
      {"empty", "", 5, false, {""}},
      {"word moves on", "ab cd", 4, false, {"ab", "cd"}},
      {"long word is cut", "abcdefg", 3, false, {"abc", "def", "g"}},
      {"blanks at the break go", "ab    cd", 4, false, {"ab", "cd"}},
      {"leading blanks stay", "  ab", 8, false, {"  ab"}},
      {"two-byte characters at odd width",
       "\x82\xA0\x82\xA0\x82\xA0",
       3,
       false,
       {"\x82\xA0", "\x82\xA0", "\x82\xA0"}},
      {"mixed", "a\x82\xA0\x82\xA0", 4, false, {"a\x82\xA0", "\x82\xA0"}},
      {"preformatted is only cut", "a  b  c", 3, true, {"a  ", "b  ", "c"}},
      {"no wrapping", "a b c d", 0, false, {"a b c d"}},
      {"cut trail byte at the end is one column", "ab\x82", 2, false, {"ab", "\x82"}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrap_shift_jis(c.line, c.columns, c.keep_blanks), c.lines) << c.name;
}

TEST(ShiftJisPrefix, EndsOnACharacterBoundary) {
  // Two bytes would end between 0x82 and 0xA0, so the whole character is left out.
  EXPECT_EQ(shift_jis_prefix("a\x82\xA0"
                             "b",
                             2),
            "a");
  EXPECT_EQ(shift_jis_prefix("a\x82\xA0"
                             "b",
                             3),
            "a\x82\xA0");
  // The text runs out at 3 bytes, before the limit of 10 matters.
  EXPECT_EQ(shift_jis_prefix("abc", 10), "abc");
}

}  // namespace
}  // namespace conv
