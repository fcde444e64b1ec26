// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/wildcard.h"

#include <string>

#include "src/common/word.h"
#include "src/dos/ascii_case.h"

namespace common {
namespace {

// Folded and unsigned, so that the ranges of a set order bytes from 0x80 up
// after ASCII.
unsigned char fold(char c) { return static_cast<unsigned char>(dos::ascii_upper(c)); }

// Matches the set that opens at pattern[p] (an unquoted "[") against c. *end is
// set just past the closing "]"; false with *end == p when the set has no "]",
// in which case the "[" stands for itself.
bool set_matches(std::string_view pattern, std::size_t p, char c, std::size_t* end) {
  const std::size_t close = pattern.find(']', p + 1);
  if (close == std::string_view::npos) {
    *end = p;
    return false;
  }
  *end = close + 1;
  const unsigned char folded = fold(c);
  for (std::size_t i = p + 1; i < close; ++i) {
    if (i + 2 < close && pattern[i + 1] == '-') {
      if (folded >= fold(pattern[i]) && folded <= fold(pattern[i + 2])) return true;
      i += 2;
    } else if (fold(pattern[i]) == folded) {
      return true;
    }
  }
  return false;
}

// Matching state shared by the tries of one match. `failed` records each
// (pattern position, name position) already found not to match, so that a
// pattern with many stars takes time in proportion to pattern times name
// instead of growing exponentially with the number of stars.
struct Matcher {
  std::string_view pattern;
  const std::vector<bool>& quoted;
  std::string_view name;
  std::vector<bool> failed;

  bool from(std::size_t p, std::size_t n) {
    const std::size_t state = p * (name.size() + 1) + n;
    if (failed[state]) return false;
    if (scan(p, n)) return true;
    failed[state] = true;
    return false;
  }

  bool scan(std::size_t p, std::size_t n);
};

bool Matcher::scan(std::size_t p, std::size_t n) {
  while (p < pattern.size()) {
    const char pc = pattern[p];
    const bool wild = !quoted[p] && is_wildcard(pc);
    if (wild && pc == '*') {
      if (p + 1 == pattern.size()) return true;
      // Try every run not crossing a dot, longest last.
      for (std::size_t k = n;; ++k) {
        if (from(p + 1, k)) return true;
        if (k == name.size() || name[k] == '.') return false;
      }
    }
    if (n == name.size()) return false;
    if (wild && pc == '?') {
      if (name[n] == '.') return false;
      ++p;
      ++n;
      continue;
    }
    if (wild && pc == '[') {
      std::size_t end;
      if (set_matches(pattern, p, name[n], &end)) {
        p = end;
        ++n;
        continue;
      }
      if (end != p) return false;
    }
    if (fold(pc) != fold(name[n])) return false;
    ++p;
    ++n;
  }
  return n == name.size();
}

bool match_whole(std::string_view pattern, const std::vector<bool>& quoted, std::string_view name) {
  Matcher matcher{pattern, quoted, name, std::vector<bool>((pattern.size() + 1) * (name.size() + 1), false)};
  return matcher.from(0, 0);
}

}  // namespace

bool wildcard_match(std::string_view pattern, const std::vector<bool>& quoted, std::string_view name) {
  if (name.find('.') != std::string_view::npos) return match_whole(pattern, quoted, name);
  std::string dotted(name);
  dotted.push_back('.');
  return match_whole(pattern, quoted, dotted) || match_whole(pattern, quoted, name);
}

}  // namespace common
