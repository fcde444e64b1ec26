// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/quote.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// Runs quote_piece over two tables: names that must come back bare or in one pair of double
// quotes, and names it must refuse with an exact message. "&", ";", a single quote and bytes from
// 0x80 up need no quotes, and the empty piece stays empty.
TEST(QuoteTest, QuotesOnlyWhatCommandTreatsSpecially) {
  struct Case {
    const char* piece;
    const char* quoted;
  } cases[] = {
      {"C:\\DOC\\MEMO.TXT", "C:\\DOC\\MEMO.TXT"},
      {"/home/user/FOLMA&TX", "/home/user/FOLMA&TX"},
      {"a;b", "a;b"},
      {"Bob's.txt", "Bob's.txt"},
      {"", ""},
      {"my file.txt", "\"my file.txt\""},
      {"a\tb", "\"a\tb\""},
      {"a >b.txt", "\"a >b.txt\""},
      {"<in", "\"<in\""},
      {"x|y", "\"x|y\""},
      {"a[1].txt", "\"a[1].txt\""},
      {"what?.txt", "\"what?.txt\""},
      {"star*", "\"star*\""},
      {"\xe3\x81\x82.txt", "\xe3\x81\x82.txt"},
  };
  for (const Case& c : cases) {
    // Starts filled so that a result appended to the old content would show: the first case would
    // then give "previousC:\DOC\MEMO.TXT".
    std::string out = "previous", error;
    ASSERT_TRUE(quote_piece(c.piece, &out, &error)) << c.piece;
    EXPECT_EQ(out, c.quoted);
  }
}

TEST(QuoteTest, RefusesDoubleQuotesAndControlCharacters) {
  struct Case {
    const char* piece;
    const char* error;
  } cases[] = {
      {"say\"hi\".txt", "cannot use a name holding a double quote in a command: say\"hi\".txt"},
      {"line\nbreak", "cannot use a name holding a control character in a command: line\\x0Abreak"},
      {"del\x7f", "cannot use a name holding a control character in a command: del\\x7F"},
  };
  for (const Case& c : cases) {
    std::string out, error;
    EXPECT_FALSE(quote_piece(c.piece, &out, &error));
    // The whole text is compared, which also pins the escaping: the line feed must appear as the
    // four characters \x0A.
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace common
