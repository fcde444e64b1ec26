// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/walk_chain.h"

namespace batch {

// Splits the chain's text at its line ends and joins it again; empty lines add no entry, and an
// empty chain gives an empty text.
std::vector<std::string> parse_walk_chain(std::string_view value) {
  std::vector<std::string> chain;
  while (!value.empty()) {
    const std::size_t end = value.find('\n');
    const std::string_view entry = value.substr(0, end);
    if (!entry.empty()) chain.emplace_back(entry);
    // The last entry has no line end after it. Without this break, npos + 1 would wrap to 0,
    // nothing would be removed and the loop would not end.
    if (end == std::string_view::npos) break;
    value.remove_prefix(end + 1);
  }
  return chain;
}

std::string format_walk_chain(const std::vector<std::string>& chain) {
  std::string value;
  for (const std::string& dir : chain) {
    if (!value.empty()) value += '\n';
    value += dir;
  }
  return value;
}

}  // namespace batch
