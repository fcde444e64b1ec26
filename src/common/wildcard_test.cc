// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/wildcard.h"

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

// Patterns here mark a quoted character by a preceding backquote.
bool match(std::string_view marked, std::string_view name) {
  std::string pattern;
  std::vector<bool> quoted;
  for (std::size_t i = 0; i < marked.size(); ++i) {
    const bool q = marked[i] == '`' && i + 1 < marked.size();
    if (q) ++i;
    pattern += marked[i];
    quoted.push_back(q);
  }
  return wildcard_match(pattern, quoted, name);
}

TEST(WildcardTest, Table) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      // "*.*" matches every name, dotless ones and ones with several dots too.
      {"*.*", "MEMO.TXT", true},
      {"*.*", "README", true},
      {"*.*", "archive.tar.gz", true},
      {"*.*", ".x", true},
      // "*" stops at the next dot unless it ends the pattern.
      {"*.TXT", "MEMO.TXT", true},
      {"*.TXT", "my.notes.txt", false},
      {"*", "README", true},
      {"*", "MEMO.TXT", true},
      {"M*O.TXT", "MEMO.TXT", true},
      {"M*.TXT", "M.TXT", true},
      {"*.", "README", true},
      {"*.", "MEMO.TXT", false},
      {"README.", "README", true},
      // Case is folded, other bytes must be equal.
      {"*.adi", "DOC0.ADI", true},
      {"memo.txt", "MEMO.TXT", true},
      {"\xe3\x81\x82*", "\xe3\x81\x82.txt", true},
      {"\xe3\x81\x83*", "\xe3\x81\x82.txt", false},
      // "?" is one character, never the dot, never nothing.
      {"M?MO.TXT", "MEMO.TXT", true},
      {"MEMO?TXT", "MEMO.TXT", false},
      {"MEM?.TXT", "MEM.TXT", false},
      {"?", "A", true},
      // Sets and ranges.
      {"[abc].TXT", "B.TXT", true},
      {"[abc].TXT", "D.TXT", false},
      {"DOC[0-9].ADI", "DOC7.ADI", true},
      {"DOC[0-9].ADI", "DOCA.ADI", false},
      {"[a-c-].X", "-.X", true},
      {"[].X", "A.X", false},
      {"[*].X", "*.X", true},
      {"[*].X", "A.X", false},
      {"A[.X", "A[.X", true},
      // Quoted wildcards stand for themselves.
      {"`*.TXT", "*.TXT", true},
      {"`*.TXT", "MEMO.TXT", false},
      {"A`[1].TXT", "A[1].TXT", true},
      {"A`[1].TXT", "A1.TXT", false},
      {"`?", "A", false},
      // Many stars against a long name: each try is made once, not once per way
      // of reaching it, so this ends at once instead of running for hours.
      {"*A*A*A*A*A*A*A*A*A*A*B", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", false},
      {"*A*A*A*A*A*A*A*A*A*A*B.*", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAB.TXT", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(match(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
  }
}

}  // namespace
}  // namespace common
