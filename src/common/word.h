// SPDX-License-Identifier: GPL-3.0-or-later
// A command-line word together with which of its characters were quoted.
#pragma once

#include <string>
#include <vector>

namespace common {

struct Word {
  std::string text;          // quotes removed
  std::vector<bool> quoted;  // one flag per byte of text: true when it stood in quotes

  Word() = default;
  // A word none of whose characters was quoted.
  explicit Word(std::string plain) : text(std::move(plain)), quoted(text.size(), false) {}
};

// "*", "?" and "[" are the wildcard characters.
inline bool is_wildcard(char c) { return c == '*' || c == '?' || c == '['; }

}  // namespace common
